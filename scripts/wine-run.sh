#!/usr/bin/env bash
# Runs a Windows program under Wine in the test prefix (scripts/wine-env.sh), making the prefix
# and starting its server first when needed. The cross build's ctest and the GoogleTest
# discovery use it as the emulator:  wine-run.sh program.exe [arguments...]
set -euo pipefail
source "$(dirname "$(realpath "$0")")/wine-env.sh"
radozu_wine_warm
exec "$RADOZU_WINE" "$@"
