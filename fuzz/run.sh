#!/usr/bin/env bash
# Builds the fuzz preset (clang 14, libFuzzer, AddressSanitizer + UBSan) and runs every fuzz
# target declared in fuzz/*/CMakeLists.txt for a bounded time on a scratch copy of its seed
# corpus (fuzz/<folder>/corpus), so the repository's corpus is never changed. Fails when any
# target crashes; the crashing input is kept in build/fuzz/artifacts/.
#   FUZZ_SECONDS   time per target (default 30)
#   RADOZU_JOBS    parallel compile jobs (default: the number of processors)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-30}

targets_of() { sed -n 's/^add_executable(\(fuzz_[A-Za-z0-9_]*\).*/\1/p' "$1"; }

all_targets=()
for list in fuzz/*/CMakeLists.txt; do
  while read -r target; do
    [ -n "$target" ] && all_targets+=("$target")
  done < <(targets_of "$list")
done
if [ ${#all_targets[@]} -eq 0 ]; then
  echo "fuzz: no targets found"
  exit 0
fi

cmake --preset fuzz > /dev/null
cmake --build --preset fuzz --target "${all_targets[@]}" -j "${RADOZU_JOBS:-$(nproc)}"

artifacts=build/fuzz/artifacts
mkdir -p "$artifacts"
failed=0
for list in fuzz/*/CMakeLists.txt; do
  folder=$(dirname "$list")
  while read -r target; do
    [ -n "$target" ] || continue
    exe=build/fuzz/$folder/$target
    scratch=$(mktemp -d)
    if [ -d "$folder/corpus" ]; then
      cp -r "$folder/corpus/." "$scratch/"
    fi
    log="$artifacts/$target.log"
    echo "== $target: ${seconds} s =="
    if UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "$exe" -max_total_time="$seconds" -artifact_prefix="$artifacts/$target-" "$scratch" \
        > "$log" 2>&1; then
      grep -E "^Done|#[0-9]+.*DONE" "$log" | tail -n 1 || true
    else
      echo "fuzz: $target failed; the end of its log ($log):"
      tail -n 60 "$log"
      failed=1
    fi
    rm -rf "$scratch"
  done < <(targets_of "$list")
done
exit $failed
