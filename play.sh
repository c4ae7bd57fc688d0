#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in ./play (its KELDOVAR.dat lives there).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
radozu_setup play
cmake --preset default
cmake --build --preset default -j "$(nproc)" --target radozu make-sprites
mkdir -p play
build/default/tools/make-sprites/make-sprites play/KELDOVAR.DIB
cd play
exec ../build/default/platform/qt/radozu "$@"
