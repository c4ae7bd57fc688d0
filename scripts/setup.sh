#!/usr/bin/env bash
# Installs the Debian packages a task needs, when any is missing. Sourced by play.sh, test.sh and
# the measuring scripts; safe to run again (it installs nothing when all are present).
#   radozu_setup GROUP...   with GROUP one of the names below
# Each group installs only what its task needs: playing never pulls in the test tool chain, and
# only the beep measurement installs a sound server, never in the place of a running one.
# Sourcing it changes none of the reader's shell options; the functions report failures by
# their status.

# Building and playing the desktop game.
RADOZU_GROUP_play=(
  build-essential cmake ninja-build pkg-config    # compiler and build
  libpng-dev                                      # the sprite-sheet generator's previews, radozu-sim's snapshots
  qt6-base-dev libasound2-dev                     # the desktop program and its beep (ALSA)
  libasound2-plugins                              # ALSA's PulseAudio plug-in: the beep on a sound server
  libqt6opengl6-dev libx11-dev                    # Qt's GL module files; the X11 lock indicators
  fonts-ipafont-gothic fonts-ipafont-mincho       # Japanese fonts for menus, boxes and the About box
  qt6-wayland                                     # Qt's Wayland platform plug-in, for Wayland desktops
)
# The native test suite: unit, integration, GUI and end-to-end tests, benchmarks, fuzzing.
RADOZU_GROUP_test=(
  libgtest-dev libgmock-dev libbenchmark-dev      # tests and benchmarks
  clang-14 libclang-rt-14-dev                     # libFuzzer targets
  libpixman-1-dev                                 # the peer the paint benchmark compares with
  xvfb xdotool x11-apps imagemagick               # the end-to-end test in a real X server
  x11-xkb-utils                                   # its keymap, in which Scroll Lock lights its indicator
  unifont                                         # the .hex sources the built-in font is checked against
)
# The browser build and its tests (scripts/test-web.sh): Emscripten with its offline library
# cache, node for the tests, GoogleTest's sources to build them with Emscripten, and headless
# Chromium with its WebDriver for the end-to-end test and scripts/measure-web.sh.
RADOZU_GROUP_web=(
  emscripten nodejs node-acorn googletest         # the tool chain and the test runner
  chromium chromium-driver python3-selenium       # the page in a real browser, driven from outside
  fonts-ipafont-gothic                            # Japanese text in the page's menus and boxes
)
# The Windows program cross-built with mingw-w64 and tested under Wine (scripts/test-windows.sh):
# GoogleTest's sources are built with the cross compiler; the end-to-end test uses the test
# group's X server tools.
RADOZU_GROUP_windows=(
  g++-mingw-w64-x86-64 googletest                 # the cross compiler; GoogleTest's sources
  wine wine64                                     # running the programs
  xvfb xdotool imagemagick x11-apps               # the end-to-end test under Wine (xwd: quick screenshots)
  fonts-ipafont-gothic fonts-ipafont-mincho       # Japanese text in menus, boxes and dialogs
  wixl msitools                                   # the installer (radozu.msi) and reading it back
)
# The beep measurement of scripts/measure-desktop.sh: a PulseAudio null sink started privately.
# Where a desktop already runs PipeWire's PulseAudio server, installing pulseaudio would remove
# it, so the server is left out there (the measurement then goes without its beep figures).
RADOZU_GROUP_measure=(
  pulseaudio-utils xvfb xdotool
  libasound2-plugins                              # the beep reaches the null sink through ALSA's PulseAudio plug-in
)
if ! dpkg-query -W -f='${Status}' pipewire-pulse 2>/dev/null | grep -q "install ok installed"; then
  RADOZU_GROUP_measure+=(pulseaudio)
fi
# The Debian package and its test (scripts/test-package.sh): building it, checking it, and
# starting the packaged program under X (the test group's Xvfb) and under a headless Wayland
# compositor.
RADOZU_GROUP_package=(
  dpkg-dev file lintian                           # cpack's dependency list (dpkg-shlibdeps), the package's check
  desktop-file-utils appstream                    # the desktop entry's and the AppStream file's validators
  weston qt6-wayland                              # a headless Wayland compositor and Qt's plug-in for it
  x11-utils                                       # xprop: the window's class and icon sizes
  libglib2.0-bin git                              # gio: the menu entry started as a desktop does; the source release
)

radozu_missing_packages() {
  local group p
  for group in "$@"; do
    if ! declare -p "RADOZU_GROUP_$group" >/dev/null 2>&1; then
      echo "radozu_setup: no group '$group' (have: play test web windows measure package)" >&2
      return 2
    fi
  done
  for group in "$@"; do
    local -n list="RADOZU_GROUP_$group"
    for p in "${list[@]}"; do
      dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
    done
  done | sort -u
}

radozu_setup() {
  [ $# -gt 0 ] || set -- play test
  local missing
  missing=$(radozu_missing_packages "$@") || return
  [ -z "$missing" ] && return 0
  echo "radozu: installing the missing packages for $* (nothing is removed):" $missing
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -q || return
  # shellcheck disable=SC2086
  # --no-remove: a package that would replace an installed one (a sound server, say) stops the
  # installation instead.
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends --no-remove $missing
}
