#!/usr/bin/env bash
# The desktop program's own command line, with no display at all: --help and --version print to
# standard output and end with 0 before Qt is started; an unknown option or a bad --dir ends
# with one line on standard error (and the usage), status 2 or 1, and touches nothing; a start
# to play ends with one line that names what was tried, status 1, before any folder is made.
#
#   run-command-line.sh <radozu> <scratch folder>
set -euo pipefail
radozu=$(realpath "$1")
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"
cd "$scratch"
unset DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb # were Qt started, it would fail loudly without a display

fail() { echo "command-line: FAIL: $*" >&2; exit 1; }

# run EXPECTED-STATUS ARGS...: the status, standard output in out.txt, standard error in err.txt.
run() {
    local expected=$1 code=0
    shift
    HOME="$PWD/home" XDG_DATA_HOME= XDG_RUNTIME_DIR="$PWD/run" "$radozu" "$@" >out.txt 2>err.txt || code=$?
    [ "$code" -eq "$expected" ] || fail "radozu $* ended with $code, not $expected: $(cat err.txt)"
}

run 0 --help
grep -q '^Usage: radozu \[--dir DIR\] \[FILE\]' out.txt || fail "--help: $(cat out.txt)"
[ ! -s err.txt ] || fail "--help wrote to standard error"
run 0 --version
grep -qx 'radozu [0-9.]*' <(head -n1 out.txt) || fail "--version: $(cat out.txt)"
grep -q 'Ver\.1\.02' out.txt || fail "--version does not name Ver.1.02"
run 0 --dir elsewhere --version
[ ! -e elsewhere ] || fail "--version made the --dir folder"

run 2 --frobnicate
[ ! -s out.txt ] || fail "a refused option wrote to standard output"
[ "$(head -n1 err.txt)" = "radozu: unknown option '--frobnicate'" ] || fail "the refusal: $(head -n1 err.txt)"
grep -q '^Usage: radozu' err.txt || fail "the refusal shows no usage"
run 2 --dir
[ "$(head -n1 err.txt)" = "radozu: option '--dir' needs a folder" ] || fail "--dir alone: $(head -n1 err.txt)"

# No display: neither X11 nor Wayland answers (a display named but not there, or none named, and
# no compositor's socket), and nothing is made, the player's folder least of all.
mkdir run
for display in "" ":9999"; do
    for platform in "" xcb wayland "wayland;xcb"; do
        DISPLAY=$display QT_QPA_PLATFORM=$platform run 1
        [ "$(wc -l <err.txt)" -eq 1 ] || fail "no display (DISPLAY=$display, $platform) said more than one line: $(cat err.txt)"
        line=$(cat err.txt)
        [[ $line == "radozu: no display: tried "* ]] || fail "no display: $line"
        if [ "$platform" != wayland ]; then
            [[ $line == *"X11 ("* ]] || fail "no display: X11 is not named: $line"
        fi
        if [ "$platform" != xcb ]; then
            [[ $line == *"Wayland ("*"$PWD/run/wayland-0: "* ]] || fail "no display: Wayland is not named: $line"
        fi
        [ ! -e home ] || fail "a start without a display made $(find home)"
    done
done
DISPLAY=":9999" QT_QPA_PLATFORM="" run 1
grep -q "cannot open the display ':9999'" err.txt || fail "a display named but not there: $(cat err.txt)"

: >a-file
# A bad --dir is told whatever the display (Qt's offscreen platform is not one this program tries).
QT_QPA_PLATFORM=offscreen run 1 --dir a-file/sub
grep -q "^radozu: cannot make the folder a-file/sub: " err.txt || fail "a bad --dir: $(cat err.txt)"
[ "$(ls -A)" = "$(printf 'a-file\nerr.txt\nout.txt\nrun')" ] || fail "a failed start left files: $(ls -A)"
echo "command-line: passed"
