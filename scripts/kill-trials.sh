#!/bin/bash
# Long run of the kill test: a process saving the high-score table over and over is killed with
# SIGKILL at random moments, TRIALS times (default 2000); after every kill the file must hold the
# old or the new table and the next start must leave nothing but the file. Prints the counts.
#   scripts/kill-trials.sh [TRIALS] [BUILD_DIR]      (BUILD_DIR default: build/ci)
set -euo pipefail
cd "$(dirname "$0")/.."
trials=${1:-2000}
build=${2:-build/ci}
if [ ! -x "$build/tests/unit/scores/scores_unit_test" ]; then
    cmake --preset ci >/dev/null
    cmake --build "$build" --target scores_unit_test -j 6 >/dev/null
fi
# A test program built before the kill test existed would pass its empty selection quietly;
# the run counts only when the test itself ran.
status=0
output=$(RADOZU_KILL_TRIALS=$trials "$build/tests/unit/scores/scores_unit_test" \
    --gtest_filter='*AKillAtAnyMomentOfASaveLeavesTheOldOrTheNewTable' --gtest_brief=1) || status=$?
printf '%s\n' "$output"
[ "$status" -eq 0 ] || exit "$status"
grep -q '^\[  PASSED  \] 1 test' <<<"$output" || {
    echo "kill-trials: the kill test did not run in $build (rebuild scores_unit_test)" >&2
    exit 1
}
