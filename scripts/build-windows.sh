#!/usr/bin/env bash
# Builds the Windows program on Linux: the sprite-sheet generator for the host (it draws
# KELDOVAR.DIB, it is no part of the Windows program), then radozu.exe, radozu-sim.exe and the
# test programs with mingw-w64 (preset windows). The player's zip (radozu.exe and KELDOVAR.DIB)
# is build/windows/radozu-windows.zip.
#   RADOZU_JOBS   parallel compile jobs (default: the number of processors)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${RADOZU_JOBS:-$(nproc)}
cmake --preset windows-host
cmake --build --preset windows-host -j "$jobs"
cmake --preset windows
cmake --build --preset windows -j "$jobs"
echo "radozu: the Windows program is build/windows/platform/win32/radozu.exe; the zip is build/windows/radozu-windows.zip"
