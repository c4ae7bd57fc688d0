#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite. The suites are
# independent, so they run side by side, each logging to build/logs/<suite>.log:
#   native   the normal build (warnings are errors) and every test
#   asan     the same tests under AddressSanitizer + UBSan
#   fuzz     each fuzz target for a bounded time
#   web      the browser build: its tests under node, the page in headless Chromium
#   package  the Debian package from a release build without the test libraries, checked with
#            lintian and the desktop validators and started unpacked under X and Wayland
#   windows  the Windows program cross-built with mingw-w64, its tests under Wine
# Exits non-zero when any suite fails, after showing the end of its log.
#   RADOZU_SUITES   the suites to run, separated by spaces (default: all of them)
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
# Every package is installed before any suite starts: the package manager takes one client at
# a time.
radozu_setup play test web package windows

suite_native() {
  cmake --preset ci
  cmake --build --preset ci -j "$jobs"
  ctest --preset ci -j "$test_jobs"
}
suite_asan() {
  cmake --preset asan
  cmake --build --preset asan -j "$jobs"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --preset asan -j "$test_jobs"
}
suite_fuzz() {
  RADOZU_JOBS=$jobs fuzz/run.sh
}
suite_web() {
  RADOZU_JOBS=$jobs RADOZU_TEST_JOBS=$test_jobs scripts/test-web.sh
}
suite_package() {
  JOBS=$jobs scripts/test-package.sh
}
suite_windows() {
  RADOZU_JOBS=$jobs RADOZU_TEST_JOBS=$test_jobs scripts/test-windows.sh
}

all_suites="native asan fuzz web package windows"
suites=${RADOZU_SUITES:-$all_suites}
# The suites share the processors: each compiles with its share of them (at least one job), so
# that the suites side by side keep about as many compilers going as there are processors, not
# that many times the number of suites. Tests run with as many jobs as there are processors:
# much of their time is spent waiting on an X server, Wine, a browser or the game's clock.
suite_count=$(wc -w <<<"$suites")
jobs=$(( ($(nproc) + suite_count - 1) / suite_count ))
test_jobs=$(nproc)
echo "radozu: $suite_count suites side by side on $(nproc) processors, each compiling $jobs file(s) at a time"
mkdir -p build/logs
declare -A pids
for s in $suites; do
  declare -F "suite_$s" >/dev/null || { echo "test.sh: no suite '$s' (have: $all_suites)" >&2; exit 2; }
  echo "== $s: started (log: build/logs/$s.log) =="
  ( set -euo pipefail; SECONDS=0; "suite_$s"; echo "suite $s passed in ${SECONDS} s" ) \
    > "build/logs/$s.log" 2>&1 &
  pids[$s]=$!
done
failed=""
for s in $suites; do
  if wait "${pids[$s]}"; then
    tail -n 1 "build/logs/$s.log"
  else
    echo "== $s FAILED; the end of build/logs/$s.log: =="
    tail -n 80 "build/logs/$s.log"
    failed="$failed $s"
  fi
done
if [ -n "$failed" ]; then
  echo "radozu: failed suites:$failed" >&2
  exit 1
fi
echo "radozu: all tests passed"
