#!/usr/bin/env bash
# Installs what building and playing need (and nothing of the test tools), builds the game and
# starts it in ./play (its KELDOVAR.dat lives there).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
radozu_setup play
cmake --preset play
cmake --build --preset play -j "$(nproc)" --target radozu make-sprites
mkdir -p play
build/play/tools/make-sprites/make-sprites play/KELDOVAR.DIB
cd play
exec ../build/play/platform/qt/radozu "$@"
