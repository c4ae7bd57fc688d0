#!/usr/bin/env bash
# Builds the Windows program and runs its tests under Wine: the unit and integration test
# programs through ctest (the cross build's emulator is scripts/wine-run.sh), and the
# end-to-end test of radozu.exe in an X server of its own. Everything happens in a throw-away
# Wine prefix in a temporary folder, made while the build runs; the prefix and the servers go
# when the script ends. The Wine server is started with the X server's display, since the
# programs' windows go to the display the server's desktop knows.
#   RADOZU_JOBS   parallel compile and test jobs (default: the number of processors)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${RADOZU_JOBS:-$(nproc)}

work=$(mktemp -d "${TMPDIR:-/tmp}/radozu-windows.XXXXXX")
export WINEPREFIX="$work/prefix"
source scripts/wine-env.sh
xvfb=""
cleanup() {
  radozu_wine_stop
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
[ -s "$work/display" ] || { echo "test-windows: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

SECONDS=0
( radozu_wine_warm; echo "test-windows: Wine prefix ready in ${SECONDS} s" ) &
warm=$!
RADOZU_JOBS=$jobs scripts/build-windows.sh
wait "$warm"
SECONDS=0
ctest --preset windows -j "$jobs"
echo "test-windows: ctest under Wine took ${SECONDS} s"
