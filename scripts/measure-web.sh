#!/usr/bin/env bash
# Figures of the browser build (a measuring script, not a test): page load to first paint (the
# first visit in turn with an Emscripten page that shows one picture, the floor under it), the
# timer's period and lateness over 600 ticks, input to the end of its paint, the size of the
# WebAssembly file raw and compressed, and which accelerators and lock states reach a page in
# Chromium.
#   scripts/measure-web.sh [extra options of tests/web/measure_web.py, e.g. --ticks 300]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
radozu_setup web test
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)" --target site floor
# The real-window part (which keys reach a page) runs in an X server of the session's own.
source scripts/session.sh
session_begin measure-web
session_screen=1024x768x24 session_xvfb || exit 1
RADOZU_XVFB_DISPLAY=$DISPLAY /usr/bin/python3 tests/web/measure_web.py build/web/site --floor build/web/floor "$@"
