#!/usr/bin/env bash
# Builds the Debian package and checks it as a packager and a new player would:
#   - the release build without the test libraries (preset "package": GoogleTest and Google
#     Benchmark are switched off and may not even be looked for), then `cpack -G DEB`;
#   - lintian reports no error; the dependencies name Qt 6, its Wayland plug-in and the Japanese
#     fonts, and nothing of the test tool chain;
#   - desktop-file-validate and appstreamcli validate --no-net pass on the packaged files;
#   - the package unpacked into a temporary root: --help and --version without a display; an
#     unknown option is refused with status 2;
#   - the unpacked radozu under Xvfb with a fresh HOME, started from an empty folder: it makes
#     ~/.local/share/radozu with the installed sprite sheet and an empty table, says so on
#     standard error, shows the resting pose, and ends promptly with status 0 on Ctrl+X; a second
#     start finds the folder as it was and says nothing;
#   - the same program under a headless Wayland compositor (weston): the window is shown and
#     painted through Qt's Wayland plug-in, with no X server at all.
#
#   scripts/test-package.sh [output folder]       (default: build/package-test)
#
# The screenshots stay in the output folder.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/package-test}

for tool in cpack lintian dpkg-deb desktop-file-validate appstreamcli Xvfb xdotool xprop import convert compare weston; do
    command -v "$tool" >/dev/null || { echo "test-package: $tool is not installed (scripts/setup.sh: groups test, package)" >&2; exit 1; }
done

fail() { echo "test-package: FAIL: $*" >&2; exit 1; }
source scripts/session.sh

# ---------------------------------------------------------------- build and package
cmake --preset package
cmake --build --preset package -j "${JOBS:-$(nproc)}"
rm -f build/package/radozu_*.deb
(cd build/package && cpack -G DEB)
deb=$(ls build/package/radozu_*.deb)
echo "test-package: built $deb"

session_begin test-package "$out" || fail "no output folder $out"
out=$work

# ---------------------------------------------------------------- lintian and the dependencies
lintian --fail-on error --tag-display-limit 0 "$deb" | tee "$out/lintian.txt" ||
    fail "lintian reports errors"
depends=$(dpkg-deb -f "$deb" Depends)
echo "test-package: Depends: $depends"
for wanted in qt6-wayland fonts-ipafont-gothic fonts-ipafont-mincho libqt6widgets6 libasound2; do
    grep -qw -- "$wanted" <<<"$depends" || fail "the package does not depend on $wanted"
done
# The beep on a desktop's sound server goes through ALSA's PulseAudio plug-in.
recommends=$(dpkg-deb -f "$deb" Recommends)
grep -qw -- libasound2-plugins <<<"$recommends" || fail "the package does not recommend libasound2-plugins"
for unwanted in gtest gmock benchmark clang xvfb xdotool imagemagick pulseaudio unifont; do
    ! grep -qi -- "$unwanted" <<<"$depends" || fail "the package depends on $unwanted, a test tool"
done

# ---------------------------------------------------------------- the packaged files
root="$out/root"
dpkg-deb -x "$deb" "$root"
game="$root/usr/games/radozu"
[ -x "$game" ] || fail "no $game"
desktop=$(ls "$root"/usr/share/applications/*.desktop)
desktop-file-validate "$desktop" || fail "desktop-file-validate: $desktop"
grep -qx 'Categories=Game;ActionGame;' "$desktop" || fail "the desktop entry's categories"
grep -qx 'StartupWMClass=radozu' "$desktop" || fail "the desktop entry's window class"
metainfo=$(ls "$root"/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate: $metainfo"
for size in 16 32 48 64 128 256; do
    icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/radozu.png"
    [ "$(identify -format %wx%h "$icon")" = "${size}x${size}" ] || fail "the icon at $size pixels"
done
for doc in README.md LICENSE copyright changelog.gz screenshot.png; do
    [ -f "$root/usr/share/doc/radozu/$doc" ] || fail "no $doc in the documentation folder"
done
zcat "$root/usr/share/man/man6/radozu.6.gz" | grep -q '^\.TH RADOZU 6' || fail "the manual page"

# ---------------------------------------------------------------- the command line, no display
help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$game" --help) || fail "--help ended with $?"
grep -q -- '--dir DIR' <<<"$help" || fail "--help does not list --dir"
version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$game" --version) || fail "--version ended with $?"
grep -q 'Ver\.1\.02' <<<"$version" || fail "--version does not name Ver.1.02: $version"
grep -q "^radozu $(dpkg-deb -f "$deb" Version)\$" <<<"$version" || fail "--version does not name the package's version"
code=0
env -u DISPLAY -u WAYLAND_DISPLAY "$game" --no-such-option >"$out/refused.out" 2>"$out/refused.err" || code=$?
[ "$code" -eq 2 ] || fail "an unknown option ended with $code, not 2"
[ ! -s "$out/refused.out" ] || fail "an unknown option printed on standard output"
head -n1 "$out/refused.err" | grep -qx "radozu: unknown option '--no-such-option'" || fail "the refusal: $(head -n1 "$out/refused.err")"
sim_help=$("$root/usr/games/radozu-sim" --help) || fail "radozu-sim --help"
grep -q -- '--snapshot' <<<"$sim_help" || fail "radozu-sim --help"

# ---------------------------------------------------------------- the first start, under X
session_xvfb || fail "no X server"

home="$out/home"
mkdir -p "$home" "$out/elsewhere"
trace=""
source scripts/trace-log.sh
wait_for() { trace_wait "$@" || fail "no $1 within $3 s (trace $trace)"; } # EVENT COUNT SECONDS
start_game() { # NAME [extra environment...]: starts the unpacked game from an empty folder
    local name=$1
    shift
    trace="$out/$name.trace"
    rm -f "$trace"
    (cd "$out/elsewhere" && env -u XDG_DATA_HOME HOME="$home" RADOZU_TRACE="$trace" "$@" \
        "$game" >"$out/$name.out" 2>"$out/$name.err") &
    app=$!
    pids+=($app)
}
end_game() { # Ctrl+X, then the process must end at once with status 0
    local code=0 i
    xdotool key ctrl+x
    for ((i = 0; i < 100; ++i)); do kill -0 "$app" 2>/dev/null || break; sleep 0.02; done
    kill -0 "$app" 2>/dev/null && fail "the process lives on 2 s after Ctrl+X"
    wait "$app" || code=$?
    [ "$code" -eq 0 ] || fail "the game ended with status $code after Ctrl+X"
}

start_game first
wait_for first-paint 1 20
sleep 0.3
folder="$home/.local/share/radozu"
[ -d "$folder" ] || fail "no $folder"
cmp "$folder/KELDOVAR.DIB" "$root/usr/share/radozu/KELDOVAR.DIB" || fail "the sheet in $folder is not the installed one"
[ -f "$folder/KELDOVAR.dat" ] && [ ! -s "$folder/KELDOVAR.dat" ] || fail "no empty KELDOVAR.dat in $folder"
[ -z "$(ls -A "$out/elsewhere")" ] || fail "the game left files in the folder it was started from"
grep -qx "radozu: playing in $folder (made it, with a copy of .*/usr/games/../share/radozu/KELDOVAR.DIB)" "$out/first.err" ||
    fail "the first start did not say where it plays: $(cat "$out/first.err")"

# The view shows the resting pose: of the five poses, stretched to the view's size, pose 1 is
# the one closest to what the view shows.
session_shot first "$out"
read -r _ vx vy vw vh <<<"$(awk '$3 == "first-paint" { $1 = $2 = $3 = ""; print; exit }' "$trace")"
convert "$out/first.png" -crop "${vw}x${vh}+${vx}+${vy}" +repage "$out/view.png"
best=0
best_error=2
for pose in 1 2 3 4 5; do
    convert "bmp:$folder/KELDOVAR.DIB" -crop "250x333+$(((pose - 1) * 250))+0" +repage \
        -filter Triangle -resize "${vw}x${vh}!" "$out/pose$pose.png"
    error=$({ compare -metric RMSE "$out/view.png" "$out/pose$pose.png" null: 2>&1 || true; } |
        sed -n 's/.*(\(.*\)).*/\1/p')
    if awk -v a="$error" -v b="$best_error" 'BEGIN { exit !(a < b) }'; then
        best=$pose
        best_error=$error
    fi
done
[ "$best" -eq 1 ] || fail "the view shows pose $best, not the resting pose"
awk -v a="$best_error" 'BEGIN { exit !(a < 0.05) }' || fail "the view is far from the resting pose ($best_error)"

# The window's class is the desktop entry's StartupWMClass, and its icon has every size the
# icon theme has.
window=$(xdotool search --name 'Ver\.1\.02' | head -n1) # the only program on this X server
[ -n "$window" ] || fail "no window found"
xprop -id "$window" WM_CLASS | grep -qx 'WM_CLASS(STRING) = "radozu", "radozu"' ||
    fail "the window class: $(xprop -id "$window" WM_CLASS)"
sizes=$(xprop -id "$window" -len 100000000 _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u | tr '\n' ' ')
for size in 16 32 48 64 128 256; do
    grep -q "Icon ($size x $size)" <<<"$sizes" || fail "the window's icon has no $size-pixel image (it has: $sizes)"
done
end_game

# The next start plays in the same folder and has nothing to say.
start_game second
wait_for first-paint 1 20
end_game
# Nor does a missing sound device make it say anything (Qt's own line about XDG_RUNTIME_DIR does
# not count).
if grep -v -e XDG_RUNTIME_DIR "$out/second.err" | grep -q .; then
    fail "the second start said: $(cat "$out/second.err")"
fi

# ---------------------------------------------------------------- Wayland
runtime="$out/runtime"
mkdir -p "$runtime"
chmod 700 "$runtime"
XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so --use-pixman --socket=radozu-test \
    --width=800 --height=600 --idle-time=0 --debug >"$out/weston.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -S "$runtime/radozu-test" ] && break; sleep 0.05; done
[ -S "$runtime/radozu-test" ] || fail "weston did not start"
start_game wayland env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=radozu-test QT_QPA_PLATFORM=wayland
wait_for first-paint 1 20
sleep 0.5
if ! XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=radozu-test timeout 10 \
    sh -c 'cd "$1" && weston-screenshooter' _ "$out" >/dev/null 2>&1; then
    echo "test-package: no Wayland screenshot (weston-screenshooter failed); the trace shows the paint"
fi
kill -0 "$app" 2>/dev/null || fail "the game ended under Wayland"
kill "$app"
wait "$app" 2>/dev/null || true

echo "test-package: passed ($deb; screenshots and logs in $out)"
