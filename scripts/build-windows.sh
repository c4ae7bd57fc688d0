#!/usr/bin/env bash
# Builds the Windows program on Linux (preset windows): radozu.exe, radozu-sim.exe and the test
# programs with mingw-w64, and the sprite-sheet generator for the host, which the build makes
# itself (it draws KELDOVAR.DIB, it is no part of the Windows program). The player's zip
# (radozu.exe and KELDOVAR.DIB) is build/windows/radozu-windows.zip.
#   RADOZU_JOBS   parallel compile jobs (default: the number of processors)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${RADOZU_JOBS:-$(nproc)}
cmake --preset windows
cmake --build --preset windows -j "$jobs"
echo "radozu: the Windows program is build/windows/platform/win32/radozu.exe; the zip is build/windows/radozu-windows.zip"
