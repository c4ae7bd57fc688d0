#!/usr/bin/env bash
# Builds the Windows program and runs its tests under Wine: the unit and integration test
# programs through ctest (the cross build's emulator is scripts/wine-run.sh), and the
# end-to-end test of radozu.exe in an X server of its own. Everything happens in a throw-away
# Wine prefix in a temporary folder, made while the build runs; the prefix and the servers go
# when the script ends. The Wine server is started with the X server's display, since the
# programs' windows go to the display the server's desktop knows.
#   RADOZU_JOBS        parallel compile and test jobs (default: the number of processors)
#   RADOZU_TEST_JOBS   parallel test jobs (default: RADOZU_JOBS)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${RADOZU_JOBS:-$(nproc)}

source scripts/session.sh
session_begin test-windows
session_xvfb || exit 1
unset WINEPREFIX # always a throw-away prefix of the session's own
session_wine_env

SECONDS=0
( radozu_wine_warm; echo "test-windows: Wine prefix ready in ${SECONDS} s" ) &
warm=$!
RADOZU_JOBS=$jobs scripts/build-windows.sh
wait "$warm"
SECONDS=0
ctest --preset windows -j "${RADOZU_TEST_JOBS:-$jobs}"
echo "test-windows: ctest under Wine took ${SECONDS} s"
