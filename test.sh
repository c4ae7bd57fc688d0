#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite: the normal build
# (warnings are errors), the same tests under AddressSanitizer + UBSan, and each fuzz target for
# a bounded time. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
radozu_setup

jobs=$(nproc)
echo "== normal build (warnings are errors) =="
cmake --preset ci
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"

echo "== AddressSanitizer + UndefinedBehaviorSanitizer =="
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --preset asan -j "$jobs"

if [ -x fuzz/run.sh ]; then
  echo "== fuzzing =="
  fuzz/run.sh
fi
echo "radozu: all tests passed"
