#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need, when any is missing.
# Sourced by play.sh and test.sh; safe to run again (it installs nothing when all are present).
set -euo pipefail

RADOZU_PACKAGES=(
  build-essential cmake ninja-build pkg-config   # compiler and build
  libgtest-dev libgmock-dev libbenchmark-dev      # tests and benchmarks
  clang-14 libclang-rt-14-dev                     # libFuzzer targets
  libfreetype-dev libfontconfig-dev fonts-unifont # the 16-pixel system font
  libpng-dev                                      # snapshots of the play area
  libpixman-1-dev                                 # the peer the paint benchmark compares with
  qt6-base-dev qt6-multimedia-dev libasound2-dev  # the desktop program and its beep
  libqt6opengl6-dev libx11-dev                    # Qt's GL module files; the X11 lock indicators
  fonts-ipafont-gothic fonts-ipafont-mincho       # Japanese fonts for menus, boxes and the About box
  xvfb xdotool x11-apps imagemagick               # the end-to-end test in a real X server
  pulseaudio pulseaudio-utils                     # a null sound sink for the beep measurement
)

radozu_missing_packages() {
  local p
  for p in "${RADOZU_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

radozu_setup() {
  local missing
  missing=$(radozu_missing_packages)
  [ -z "$missing" ] && return 0
  echo "radozu: installing missing packages:" $missing
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -q
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends $missing
}
