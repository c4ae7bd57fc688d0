#!/usr/bin/env bash
# End-to-end test of the desktop program in a real X server.
#
#   run-e2e.sh <radozu> <make-sprites> <output directory>
#
# Run 1, in a fresh directory holding only the generated sprite sheet: an empty KELDOVAR.dat
# appears, the window shows the resting pose, Scroll Lock switched on before the start shows as
# SCRL, Caps Lock shows and hides CAP in the status bar, F reaches the play view after a menu was
# closed in each way (Esc, a click elsewhere, an item chosen), Ctrl+A starts a game, Enter closes the prompt, the
# game is left to run until it ends (started again until one ends with a score that makes the
# table), the name "AB" is entered, the file then holds exactly the table's bytes, and Ctrl+X
# ends the program with code 0. Run 2, without the sprite sheet: the failure box is the only
# thing shown, the program ends with a failure code, and the current directory stays empty. The program's timestamp log (RADOZU_TRACE)
# says when boxes and dialogs open; the screenshots are kept in the output directory.
set -euo pipefail

radozu=$(realpath "$1")
make_sprites=$(realpath "$2")
out=$3

source "$(dirname "$0")/../../scripts/session.sh"
session_need e2e Xvfb xdotool xkbcomp import convert compare || exit 77
session_begin e2e-desktop "$out" || exit 1
out=$work

fail() {
    echo "e2e: FAIL: $*" >&2
    exit 1
}

# ---------------------------------------------------------------- the X server
session_xvfb -noreset || fail "no X server"
# No window manager: the keyboard goes where the program puts the focus.

# As on most desktops, the Scroll Lock key locks a modifier that drives the "Scroll Lock"
# indicator (Xvfb's own keymap binds the key to no modifier, so its indicator never lights). The
# server must not reset when its last client goes (-noreset), or it forgets this keymap.
xkbcomp -w 0 "$DISPLAY" "$out/keymap.xkb"
sed -i 's/^\( *\)modifier_map Lock { <CAPS> };/&\n\1modifier_map Mod3 { <SCLK> };/' "$out/keymap.xkb"
grep -q 'modifier_map Mod3 { <SCLK> }' "$out/keymap.xkb" || fail "no place for Scroll Lock in the keymap"
xkbcomp -w 0 "$out/keymap.xkb" "$DISPLAY"

trace=""
shot() { session_shot "$1" "$out"; }

source "$(dirname "$0")/../../scripts/trace-log.sh"
# wait_for EVENT COUNT SECONDS: until the trace holds COUNT lines of EVENT.
wait_for() { trace_wait "$@" || fail "no $1 (#$2) within $3s; trace: $trace"; }

# ---------------------------------------------------------------- run 1: a whole game
run1="$out/run1"
mkdir -p "$run1"
"$make_sprites" "$run1/KELDOVAR.DIB" >/dev/null
# Scroll Lock is on before the program starts: the program can only know it from the X server.
xdotool key Scroll_Lock
session_launch "$run1" "$radozu" || fail "radozu did not start, twice"
wait_for first-paint 1 20
sleep 0.6
shot 01-scroll-lock-at-start
xdotool key Scroll_Lock
sleep 0.6

[ -f "$run1/KELDOVAR.dat" ] || fail "KELDOVAR.dat was not created"
[ "$(stat -c %s "$run1/KELDOVAR.dat")" -eq 0 ] || fail "KELDOVAR.dat is not empty at start"
shot 01-idle

# The view shows the resting pose: of the five poses, stretched to the view's size, pose 1 is
# the one closest to what the view shows.
read -r _ vx vy vw vh <<<"$(last_details first-paint)"
convert "$out/01-idle.png" -crop "${vw}x${vh}+${vx}+${vy}" +repage "$out/view-idle.png"
best=0
best_error=2
for pose in 1 2 3 4 5; do
    convert "bmp:$run1/KELDOVAR.DIB" -crop "250x333+$(((pose - 1) * 250))+0" +repage \
        -filter Triangle -resize "${vw}x${vh}!" "$out/pose$pose.png"
    # compare exits with 1 when the pictures differ at all; its figure is what counts.
    error=$({ compare -metric RMSE "$out/view-idle.png" "$out/pose$pose.png" null: 2>&1 || true; } |
        sed -n 's/.*(\(.*\)).*/\1/p')
    echo "pose $pose: RMSE $error"
    if awk -v a="$error" -v b="$best_error" 'BEGIN { exit !(a < b) }'; then
        best=$pose
        best_error=$error
    fi
done
[ "$best" -eq 1 ] || fail "the view shows pose $best, not the resting pose"
awk -v a="$best_error" 'BEGIN { exit !(a < 0.05) }' || fail "the view is far from the resting pose ($best_error)"

# The status bar's CAP pane follows Caps Lock as the X server's keyboard indicator shows it.
status_bar() { # screenshot name: the strip under the view
    convert "$out/$1.png" -crop "${vw}x16+${vx}+$((vy + vh + 5))" +repage "$out/status-$1.png"
}
differing_pixels() {
    { compare -metric AE "$out/status-$1.png" "$out/status-$2.png" null: 2>&1 || true; } | sed 's/ .*//'
}
status_bar 01-idle
xdotool key Caps_Lock
sleep 0.6
shot 01-caps-lock
status_bar 01-caps-lock
xdotool key Caps_Lock
sleep 0.6
shot 01-caps-lock-off
status_bar 01-caps-lock-off
[ "$(differing_pixels 01-idle 01-caps-lock)" -gt 0 ] || fail "Caps Lock on left the status bar as it was"
[ "$(differing_pixels 01-idle 01-caps-lock-off)" -eq 0 ] || fail "Caps Lock off did not blank CAP again"
# SCRL was shown at the start and went with the key: the strip had more dark (text) pixels.
dark_pixels() {
    convert "$out/status-$1.png" -colorspace Gray -threshold 40% -negate -format '%[fx:int(mean*w*h+0.5)]' info:
}
status_bar 01-scroll-lock-at-start
echo "status bar dark pixels: with SCRL $(dark_pixels 01-scroll-lock-at-start), idle $(dark_pixels 01-idle)"
[ "$(dark_pixels 01-scroll-lock-at-start)" -gt "$(dark_pixels 01-idle)" ] ||
    fail "Scroll Lock, on at the start, was not shown"

# The keyboard is the play view's again as soon as a menu closes, however it closed: F reaches
# the view (the trace logs its WM_KEYDOWN, 256 with key 70) after each way of closing.
menu_x=$((vx + 30))      # the title of the game menu, just above the view's edge
menu_y=$((vy - 14))
arrows_y=$((vy + 74))    # the arrow sub-menu's row in the game menu
arrows_on_x=$((vx + 256)) # its first item, "表示"
menus=0 # menus opened so far, each closed again before the next
f_reaches_the_view() { # what was done, for the message
    local before
    wait_for menu-closed "$menus" 10
    before=$(awk '$3 == "input" && $4 == 256 && $5 == 70' "$trace" | wc -l)
    xdotool key f
    for _ in $(seq 40); do
        [ "$(awk '$3 == "input" && $4 == 256 && $5 == 70' "$trace" | wc -l)" -gt "$before" ] && return 0
        sleep 0.05
    done
    shot "01-lost-keys"
    fail "F did not reach the view after: $1"
}
# The program logs menu-show when a menu or sub-menu opens and menu-closed once the last one
# has closed.
open_menu() { # the keys or the click that open it
    local shown
    shown=$(count_of menu-show)
    "$@"
    wait_for menu-show $((shown + 1)) 10
    menus=$((menus + 1))
    sleep 0.2
}
click_menu_title() { xdotool mousemove "$menu_x" "$menu_y" click 1; }
for round in 1 2 3; do
    open_menu click_menu_title
    [ "$round" -eq 1 ] && shot 01-menu-open
    xdotool key Escape
    sleep 0.2
    [ "$round" -eq 1 ] && shot 01-menu-closed-by-esc
    f_reaches_the_view "a click on the menu title and Esc (round $round)"
done
open_menu click_menu_title
xdotool key Escape
sleep 0.2
xdotool key Escape
f_reaches_the_view "a click on the menu title, Esc and Esc"
open_menu xdotool key alt+g
xdotool key Escape
f_reaches_the_view "Alt+G and Esc"
open_menu click_menu_title
xdotool mousemove "$((vx + 120))" "$((vy + 200))" click 1
f_reaches_the_view "a click on the menu title and a click into the view"
open_menu click_menu_title
shown=$(count_of menu-show)
xdotool mousemove "$((vx + 40))" "$arrows_y" click 1
wait_for menu-show $((shown + 1)) 10
sleep 0.2
xdotool mousemove "$arrows_on_x" "$arrows_y"
sleep 0.3
shot 01-arrow-menu
xdotool click 1
f_reaches_the_view "the arrow item chosen with the mouse"
[ "$(awk '$3 == "input" && $4 == 273 && $5 == 32775' "$trace" | wc -l)" -eq 1 ] ||
    fail "the arrow item was not chosen"
xdotool key ctrl+w

score=0
for attempt in $(seq 12); do
    boxes=$(count_of box-open)
    xdotool key ctrl+a
    wait_for box-open $((boxes + 1)) 10
    details=$(last_details box-open)
    [ "$details" = "Ｇｅｔ　ｒｅａｄｙ！" ] || fail "the start prompt reads '$details'"
    [ "$attempt" -eq 1 ] && shot 02-get-ready
    xdotool key Return
    wait_for box-close $((boxes + 1)) 10
    # Nobody moves the flags; the game ends at the first command that wants one raised.
    sleep 0.5
    [ "$attempt" -eq 1 ] && shot 03-playing
    wait_for box-open $((boxes + 2)) 120
    verdict=$(last_details box-open)
    shot "04-verdict-$attempt"
    # The boxes show no picture of an image file, so none has loaded an image-format plug-in
    # (with X11's desktop theme Qt gives a box's OK button an icon, which the program's style
    # declines).
    if grep -q /imageformats/ "/proc/$app/maps"; then
        fail "a box loaded an image-format plug-in: $(grep -o '[^/]*/imageformats/[^ ]*' "/proc/$app/maps" | sort -u | tr '\n' ' ')"
    fi
    case "$verdict" in
    "Score："*) ;;
    *) fail "the verdict reads '$verdict'" ;;
    esac
    score=${verdict#Score：}
    score=${score%%\\n*}
    echo "game $attempt: score $score"
    dialogs=$(count_of dialog-open)
    xdotool key Return
    wait_for box-close $((boxes + 2)) 10
    if [ "$score" -gt 0 ]; then
        wait_for dialog-open $((dialogs + 1)) 10
        [ "$(last_details dialog-open)" = "142" ] || fail "not the name dialog"
        # The focus starts on OK; Tab, Tab reaches the name field.
        xdotool key Tab Tab
        xdotool type --delay 50 AB
        sleep 0.3
        shot 05-name
        xdotool key Return
        wait_for dialog-close $((dialogs + 1)) 10
        [ "$(last_details dialog-close)" = "1" ] || fail "the name dialog did not end with OK"
        break
    fi
    sleep 0.3
done
[ "$score" -gt 0 ] || fail "no game made the table in 12 attempts"
sleep 0.5
shot 06-after-game

# The table: marker, then each entry's score right-aligned in ten characters and its name with
# a zero byte; the other four entries are empty.
{
    printf 'q%10dAB\0' "$score"
    for _ in 1 2 3 4; do printf '%10d\0' 0; done
} >"$out/expected.dat"
cmp "$out/expected.dat" "$run1/KELDOVAR.dat" || fail "KELDOVAR.dat does not hold the expected bytes"

xdotool key ctrl+x
code=0
wait "$app" || code=$?
[ "$code" -eq 0 ] || fail "the program ended with code $code after Ctrl+X"

# ---------------------------------------------------------------- run 2: no sprite sheet
run2="$out/run2"
mkdir -p "$run2"
# Without a sheet in the current directory the game plays in the player's folder, which this
# program (run from the build tree, so with no installed sheet to copy) makes without one.
session_launch "$run2" env XDG_DATA_HOME="$run2/data" HOME="$run2/home" "$radozu" ||
    fail "radozu did not start, twice"
wait_for box-open 1 20
sleep 0.3
shot 07-start-failure
[ "$(last_details box-open)" = "空のﾄﾞｷｭﾒﾝﾄの作成に失敗しました。" ] ||
    fail "the failure box reads '$(last_details box-open)'"
[ "$(count_of show)" -eq 0 ] || fail "the main window was shown"
[ "$(count_of first-paint)" -eq 0 ] || fail "something was painted"
xdotool key Return
code=0
wait "$app" || code=$?
[ "$code" -ne 0 ] || fail "the failed start ended with code 0"
[ "$(count_of box-open)" -eq 1 ] || fail "more than one box"
[ -d "$run2/data/radozu" ] || fail "the player's folder was not made"
[ ! -e "$run2/KELDOVAR.dat" ] || fail "the failed start left KELDOVAR.dat in the current directory"
grep -q "no sprite sheet to copy into $run2/data/radozu" "$run2/stderr.txt" ||
    fail "the missing sheet was not told on standard error: $(cat "$run2/stderr.txt")"

echo "e2e: passed (score $score; screenshots in $out)"
