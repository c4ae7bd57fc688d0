#!/usr/bin/env bash
# Builds the Debian package and checks it as a packager and a new player would:
#   - the release build without the test libraries (preset "package": GoogleTest and Google
#     Benchmark are switched off and may not even be looked for), then `cpack -G DEB`;
#   - lintian reports no error and no hardening tag, and the programs' dynamic sections show
#     bind-now, fortified functions and the stack protector; the dependencies name Qt 6 and the
#     Japanese fonts, and nothing of the test tool chain; Qt's Wayland plug-in is recommended;
#   - the source release (target dist): the tracked files and no build output; the package built
#     from it in a clean folder of its own (meanwhile, in the background) is byte for byte the
#     first one;
#   - desktop-file-validate and appstreamcli validate --no-net --pedantic pass on the packaged
#     files; the metainfo's screenshot is the size of the one the build draws; the version and
#     the release's date are the same in --version, the changelog, the metainfo and the manual
#     pages, which name the install's folders;
#   - the package unpacked into a temporary root: --help and --version without a display; an
#     unknown option is refused with status 2; a start without any display ends with one line
#     and status 1 and makes nothing;
#   - the unpacked radozu under Xvfb with a fresh HOME, started from an empty folder: it makes
#     ~/.local/share/radozu with the installed sprite sheet and an empty table, says so on
#     standard error, shows the resting pose, and ends promptly with status 0 on Ctrl+X; a second
#     start finds the folder as it was and says nothing;
#   - the same program under a headless Wayland compositor (weston): the window is shown and
#     painted through Qt's Wayland plug-in, with no X server at all;
#   - the build installed with the prefix ~/.local of a fresh HOME: its desktop entry, looked up
#     by its id as a desktop does and started with gio (as GLib's desktops start entries) with a
#     desktop's PATH, which lacks the install's folder, plays in ~/.local/share/radozu; the
#     manual page names the install's folders; removing the install's files (its manifest)
#     leaves the player's sheet and table.
#
#   scripts/test-package.sh [output folder]       (default: build/package-test)
#
# The screenshots stay in the output folder.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/package-test}

for tool in cpack git lintian dpkg-deb readelf desktop-file-validate appstreamcli gio Xvfb xdotool xprop import convert compare weston; do
    command -v "$tool" >/dev/null || { echo "test-package: $tool is not installed (scripts/setup.sh: groups test, package)" >&2; exit 1; }
done

fail() { echo "test-package: FAIL: $*" >&2; exit 1; }
source scripts/session.sh

# ---------------------------------------------------------------- build and package
jobs=${JOBS:-$(nproc)}
SECONDS=0
cmake --preset package
cmake --build --preset package -j "$jobs"
rm -f build/package/radozu_*.deb
(cd build/package && cpack -G DEB)
deb=$(ls build/package/radozu_*.deb)
version=$(dpkg-deb -f "$deb" Version)
echo "test-package: built $deb in $SECONDS s ($(stat -c %s "$deb") bytes)"

session_begin test-package "$out" || fail "no output folder $out"
out=$work

# ---------------------------------------------------------------- the source release
# The tarball holds what git tracks and nothing the build made; the package is built again from
# it, in a folder of its own, while the checks below run, and compared at the end.
cmake --build build/package --target dist
tarball=build/package/radozu-$version.tar.gz
git ls-files | while IFS= read -r file; do
    if [ -e "$file" ] || [ -L "$file" ]; then echo "radozu-$version/$file"; fi
done | { cat; echo "radozu-$version/source-date-epoch"; } | sort >"$out/tracked.txt"
tar -tzf "$tarball" | sort >"$out/tarball.txt"
diff "$out/tracked.txt" "$out/tarball.txt" >"$out/tarball.diff" ||
    fail "the tarball is not the tracked files ($out/tarball.diff)"
mkdir "$out/clean"
tar -xzf "$tarball" -C "$out/clean"
[ ! -e "$out/clean/radozu-$version/.git" ] || fail "the tarball holds .git"
# It runs niced, so that the programs started below keep their pace on a machine of two cores.
(
    cd "$out/clean/radozu-$version"
    SECONDS=0
    nice -n 10 cmake --preset package && nice -n 10 cmake --build --preset package -j "$jobs" &&
        (cd build/package && nice -n 10 cpack -G DEB) && echo "the package from the tarball built in $SECONDS s"
) >"$out/clean.log" 2>&1 &
clean_build=$!
pids+=($clean_build)

# ---------------------------------------------------------------- lintian, hardening, dependencies
lintian --display-info --fail-on error --tag-display-limit 0 "$deb" | tee "$out/lintian.txt" ||
    fail "lintian reports errors"
! grep -q hardening "$out/lintian.txt" || fail "lintian: $(grep hardening "$out/lintian.txt")"
depends=$(dpkg-deb -f "$deb" Depends)
echo "test-package: Depends: $depends"
for wanted in fonts-ipafont-gothic fonts-ipafont-mincho libqt6widgets6 libasound2; do
    grep -qw -- "$wanted" <<<"$depends" || fail "the package does not depend on $wanted"
done
# Qt's Wayland plug-in and the beep on a desktop's sound server (ALSA's PulseAudio plug-in) are
# recommended: the program runs without either.
recommends=$(dpkg-deb -f "$deb" Recommends)
for wanted in qt6-wayland libasound2-plugins; do
    grep -qw -- "$wanted" <<<"$recommends" || fail "the package does not recommend $wanted"
done
for unwanted in qt6-wayland gtest gmock benchmark clang xvfb xdotool imagemagick pulseaudio unifont; do
    ! grep -qi -- "$unwanted" <<<"$depends" || fail "the package depends on $unwanted"
done

# ---------------------------------------------------------------- the packaged files
root="$out/root"
dpkg-deb -x "$deb" "$root"
game="$root/usr/games/radozu"
[ -x "$game" ] || fail "no $game"
# The distribution's hardening, as the loader and the C library see it: everything bound at
# start (then made read-only), fortified calls, the stack protector, a position-independent
# program.
for program in "$game" "$root/usr/games/radozu-sim"; do
    dynamic=$(readelf -d -W "$program")
    grep -Eq '\(FLAGS\) +BIND_NOW' <<<"$dynamic" || fail "$program is not bound at start (no BIND_NOW)"
    grep -Eq '\(FLAGS_1\) +Flags: .*\bNOW\b.*\bPIE\b' <<<"$dynamic" || fail "$program: $(grep FLAGS_1 <<<"$dynamic")"
    symbols=$(readelf --dyn-syms -W "$program")
    grep -q '__stack_chk_fail' <<<"$symbols" || fail "$program has no stack protector"
    grep -Eq '__[a-z]+_chk\b' <<<"$(grep -v __stack_chk_fail <<<"$symbols")" || fail "$program calls no fortified function"
    readelf -l -W "$program" | grep -q GNU_RELRO || fail "$program has no read-only relocations"
done
desktop=$(ls "$root"/usr/share/applications/*.desktop)
desktop-file-validate "$desktop" || fail "desktop-file-validate: $desktop"
grep -qx 'Categories=Game;ActionGame;' "$desktop" || fail "the desktop entry's categories"
grep -qx 'StartupWMClass=radozu' "$desktop" || fail "the desktop entry's window class"
# /usr/games is on the PATH every desktop session starts with.
grep -qx 'Exec=radozu' "$desktop" || fail "the package's desktop entry: $(grep Exec= "$desktop")"
metainfo=$(ls "$root"/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli validate --pedantic: $metainfo"
shot=$(identify -format %wx%h "$root/usr/share/doc/radozu/screenshot.png")
grep -q "width=\"${shot%x*}\" height=\"${shot#*x}\"" "$metainfo" || fail "the metainfo's screenshot is not the ${shot} one the build draws"
for size in 16 32 48 64 128 256; do
    icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/radozu.png"
    [ "$(identify -format %wx%h "$icon")" = "${size}x${size}" ] || fail "the icon at $size pixels"
done
for doc in README.md LICENSE copyright changelog.gz screenshot.png; do
    [ -f "$root/usr/share/doc/radozu/$doc" ] || fail "no $doc in the documentation folder"
done
[ -f "$root/usr/share/games/radozu/KELDOVAR.DIB" ] || fail "no sprite sheet in /usr/share/games/radozu"

# manpage FILE: the page as text, with roff's escapes of a hyphen and a backslash undone.
manpage() { zcat "$1" | sed -e 's/\\-/-/g' -e 's/\\e/\\/g'; }
# The manual pages name the folders of this install: the programs in /usr/games, the sheet.
manpage "$root/usr/share/man/man6/radozu.6.gz" >"$out/radozu.6"
manpage "$root/usr/share/man/man6/radozu-sim.6.gz" >"$out/radozu-sim.6"
for folder in /usr/games /usr/games/radozu /usr/share/games/radozu/KELDOVAR.DIB /usr/share/doc/radozu/; do
    grep -qF "$folder" "$out/radozu.6" || fail "the manual page does not name $folder"
done
grep -qF /usr/share/games/radozu/KELDOVAR.DIB "$out/radozu-sim.6" || fail "radozu-sim(6) does not name the installed sheet"
! grep -qE '/usr/share/radozu\b' "$out/radozu.6" "$out/radozu-sim.6" || fail "a manual page names /usr/share/radozu"

# One version and one date, the release's, everywhere they are written.
version_text=$(env -u DISPLAY -u WAYLAND_DISPLAY "$game" --version) || fail "--version ended with $?"
date=$(sed -n 's/^Released \([0-9-]*\)\. .*/\1/p' <<<"$version_text")
[ -n "$date" ] || fail "--version names no release date: $version_text"
grep -q "^radozu $version\$" <<<"$version_text" || fail "--version does not name the package's version"
grep -q 'Ver\.1\.02' <<<"$version_text" || fail "--version does not name Ver.1.02: $version_text"
grep -q "Copyright (c) ${date%%-*} " <<<"$version_text" || fail "--version's copyright year is not the release's"
grep -q "<release version=\"$version\" date=\"$date\">" "$metainfo" || fail "the metainfo's release is not $version of $date"
for page in radozu radozu-sim; do
    grep -qi "^\.TH $page 6 \"$date\" \"radozu $version\"" "$out/$page.6" || fail "$page(6): $(grep '^\.TH' "$out/$page.6")"
done
changelog=$(zcat "$root/usr/share/doc/radozu/changelog.gz")
grep -q "^radozu ($version) " <<<"$changelog" || fail "the changelog's version"
[ "$(date -u -d "$(sed -n 's/^ -- .*  //p' <<<"$changelog")" +%F)" = "$date" ] || fail "the changelog's date is not $date"

# ---------------------------------------------------------------- the command line, no display
help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$game" --help) || fail "--help ended with $?"
grep -q -- '--dir DIR' <<<"$help" || fail "--help does not list --dir"
code=0
env -u DISPLAY -u WAYLAND_DISPLAY "$game" --no-such-option >"$out/refused.out" 2>"$out/refused.err" || code=$?
[ "$code" -eq 2 ] || fail "an unknown option ended with $code, not 2"
[ ! -s "$out/refused.out" ] || fail "an unknown option printed on standard output"
head -n1 "$out/refused.err" | grep -qx "radozu: unknown option '--no-such-option'" || fail "the refusal: $(head -n1 "$out/refused.err")"
sim_help=$("$root/usr/games/radozu-sim" --help) || fail "radozu-sim --help"
grep -q -- '--snapshot' <<<"$sim_help" || fail "radozu-sim --help"
# A start to play with no display at all: one line naming what was tried, status 1, and no
# folder made (the player's folder least of all).
mkdir -p "$out/nodisplay/home" "$out/nodisplay/run" "$out/nodisplay/here"
code=0
(cd "$out/nodisplay/here" && env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME -u QT_QPA_PLATFORM \
    HOME="$out/nodisplay/home" XDG_RUNTIME_DIR="$out/nodisplay/run" "$game" \
    >"$out/nodisplay.out" 2>"$out/nodisplay.err") || code=$?
[ "$code" -eq 1 ] || fail "a start without a display ended with $code, not 1: $(cat "$out/nodisplay.err")"
[ "$(wc -l <"$out/nodisplay.err")" -eq 1 ] && [ ! -s "$out/nodisplay.out" ] ||
    fail "a start without a display said: $(cat "$out/nodisplay.out" "$out/nodisplay.err")"
grep -qE '^radozu: no display: tried X11 \(.*\) and Wayland \(.*\)$' "$out/nodisplay.err" ||
    fail "a start without a display: $(cat "$out/nodisplay.err")"
[ -z "$(find "$out/nodisplay" -mindepth 2)" ] ||
    fail "a start without a display made files: $(find "$out/nodisplay" -mindepth 2)"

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
cmp "$folder/KELDOVAR.DIB" "$root/usr/share/games/radozu/KELDOVAR.DIB" || fail "the sheet in $folder is not the installed one"
[ -f "$folder/KELDOVAR.dat" ] && [ ! -s "$folder/KELDOVAR.dat" ] || fail "no empty KELDOVAR.dat in $folder"
[ -z "$(ls -A "$out/elsewhere")" ] || fail "the game left files in the folder it was started from"
grep -qx "radozu: playing in $folder (made it, with a copy of .*/usr/games/../share/games/radozu/KELDOVAR.DIB)" "$out/first.err" ||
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

# The window's class is the desktop entry's StartupWMClass, and its icon has the sizes a title
# bar, a task bar and a window switcher draw, 16 to 64 pixels.
window=$(xdotool search --name 'Ver\.1\.02' | head -n1) # the only program on this X server
[ -n "$window" ] || fail "no window found"
xprop -id "$window" WM_CLASS | grep -qx 'WM_CLASS(STRING) = "radozu", "radozu"' ||
    fail "the window class: $(xprop -id "$window" WM_CLASS)"
sizes=$(xprop -id "$window" -len 100000000 _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u | tr '\n' ' ')
for size in 16 32 48 64; do
    grep -q "Icon ($size x $size)" <<<"$sizes" || fail "the window's icon has no $size-pixel image (it has: $sizes)"
done
# Nothing larger: the desktop takes those from the icon theme, and every box would copy them.
! grep -Eq 'Icon \(([7-9][0-9]|[1-9][0-9]{2,}) x' <<<"$sizes" || fail "the window's icon offers more than 64 pixels: $sizes"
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

# ---------------------------------------------------------------- the install under ~/.local
# A fresh player's HOME with the build installed into ~/.local (its programs in ~/.local/games,
# the package build's folder name), started from the menu as a desktop does: the entry looked up
# by its id in XDG_DATA_HOME, then XDG_DATA_DIRS, and started by gio with a session's PATH,
# which has no folder of this install.
user="$out/user"
mkdir -p "$user/home"
cmake --install build/package --prefix "$user/home/.local" >"$out/install.log"
entry=""
for data in "$user/home/.local/share" /usr/local/share /usr/share; do
    if [ -f "$data/applications/io.github.radozu.radozu.desktop" ]; then
        entry="$data/applications/io.github.radozu.radozu.desktop"
        break
    fi
done
[ "$entry" = "$user/home/.local/share/applications/io.github.radozu.radozu.desktop" ] ||
    fail "the desktop finds the entry $entry"
desktop-file-validate "$entry" || fail "desktop-file-validate: $entry"
grep -qxF "Exec=$user/home/.local/games/radozu" "$entry" || fail "the ~/.local entry: $(grep Exec= "$entry")"
trace="$out/menu.trace"
rm -f "$trace"
(cd / && env -i DISPLAY="$DISPLAY" HOME="$user/home" PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games \
    XDG_RUNTIME_DIR="$out/runtime" RADOZU_TRACE="$trace" gio launch "$entry" >"$out/menu.out" 2>"$out/menu.err") ||
    fail "gio launch: $(cat "$out/menu.err")"
wait_for first-paint 1 20
app=$(pgrep -f -x "$user/home/.local/games/radozu" | head -n1)
[ -n "$app" ] || fail "the menu's program is not running"
pids+=($app)
xdotool key ctrl+x
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.02; done
! kill -0 "$app" 2>/dev/null || fail "the menu's program lives on 2 s after Ctrl+X"
played="$user/home/.local/share/radozu"
cmp "$played/KELDOVAR.DIB" "$user/home/.local/share/games/radozu/KELDOVAR.DIB" ||
    fail "the menu's program did not play in $played with the installed sheet"
[ -f "$played/KELDOVAR.dat" ] || fail "no table in $played"
# Its manual page names its own folders (and the README says where it is: man finds it through
# the PATH entry ~/.local/bin only).
manpage "$user/home/.local/share/man/man6/radozu.6.gz" >"$out/user-radozu.6"
for folder in "$user/home/.local/games" "$user/home/.local/share/games/radozu/KELDOVAR.DIB" "$user/home/.local/share/doc/radozu/"; do
    grep -qF "$folder" "$out/user-radozu.6" || fail "the ~/.local manual page does not name $folder"
done
! grep -qE '/usr/share/(games/|doc/)?radozu|/usr/games/radozu' "$out/user-radozu.6" ||
    fail "the ~/.local manual page names $(grep -oE '/usr/(share|games)/[^ ]*radozu[^ ]*' "$out/user-radozu.6" | head -n1)"
# Removing the install's files leaves the player's sheet and table.
xargs -d '\n' rm -f <build/package/install_manifest.txt
[ ! -e "$user/home/.local/games/radozu" ] || fail "the manifest did not remove the program"
[ -f "$played/KELDOVAR.DIB" ] && [ -f "$played/KELDOVAR.dat" ] || fail "removing the install took the player's files: $(ls -A "$played")"

# ---------------------------------------------------------------- the package from the tarball
wait "$clean_build" || fail "the build from the source release failed ($out/clean.log)"
tail -n1 "$out/clean.log"
cmp "$deb" "$out/clean/radozu-$version/$deb" ||
    fail "the package built from the source release in another folder differs from $deb"

echo "test-package: passed ($deb, $(stat -c %s "$deb") bytes, in $SECONDS s; screenshots and logs in $out)"
