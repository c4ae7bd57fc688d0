#!/usr/bin/env bash
# End-to-end test of the Windows program under Wine in a real X server, driven from outside.
#
#   run-e2e.sh <radozu.exe> <KELDOVAR.DIB> <hold-file.exe> <output directory>
#
# Run 1, in a fresh folder holding only the sprite sheet: an empty KELDOVAR.dat appears, the
# frame stands at (100, 50) with an outer size of 260 x 400 and its view shows the resting pose;
# the status bar shows the menu's prompts while items are highlighted and CAP with Caps Lock;
# Ctrl+A and Return start a game, F and J raise the red and the white flag (the pose follows);
# the rules box opened during a game does not pause it, and the verdict opens over it.
# Run 2, in another fresh folder: games are started until one makes the table, the verdict box
# and the name dialog come, a name one byte longer than the field takes is typed (the last
# character is refused), the file then holds exactly the table's bytes, and Ctrl+X ends the
# program with 0. Run 3, without the sprite sheet: the failure box is the only thing shown and
# the program ends with a failure code. Run 4: while another program holds KELDOVAR.dat without
# sharing, the game cannot read its table and does not start either. The program's timestamp log
# (RADOZU_TRACE) says when boxes, dialogs, paints and the status bar's texts change; the
# screenshots are kept in the output directory.
#
# It uses the X server in DISPLAY and the Wine prefix in WINEPREFIX when scripts/test-windows.sh
# has set them up (the Wine server's desktop must know the display); otherwise it starts both.
set -euo pipefail

here=$(dirname "$(realpath "$0")")
radozu=$(realpath "$1")
sheet=$(realpath "$2")
holder=$(realpath "$3")
out=$4

source "$here/../../scripts/session.sh"
session_need e2e Xvfb xdotool import convert compare || exit 77
session_begin e2e-windows "$out" || exit 1
out=$work

fail() {
    echo "e2e: FAIL: $*" >&2
    exit 1
}

# ---------------------------------------------------------------- X server and Wine
if [ -z "${DISPLAY:-}" ]; then
    session_xvfb || fail "no X server"
    # A Wine server started without this display would not show windows on it: a prefix of the
    # session's own.
    unset WINEPREFIX
fi
session_wine || fail "the Wine prefix could not be made"

trace=""
shot() { session_shot "$1" "$out"; }

source "$here/../../scripts/trace-log.sh"
# wait_for EVENT COUNT SECONDS: until the trace holds COUNT lines of EVENT.
wait_for() { trace_wait "$@" || fail "no $1 (#$2) within $3s; trace: $trace"; }

# Ctrl+A until the start prompt opens: the main window takes the keyboard back from a box a
# moment after the box has gone (a press before that goes nowhere, one during the prompt too).
box_text() { # N: the text of the Nth box opened
    awk -v n="$1" '$3 == "box-open" && ++k == n { $1 = $2 = $3 = ""; sub(/^ +/, ""); print; exit }' "$trace"
}
start_game() {
    local boxes i
    for ((i = 0; i < 5; ++i)); do
        # A game running meanwhile may end as the key goes: its verdict then comes instead of the
        # prompt, and is closed before the next try.
        close_boxes
        boxes=$(count_of box-open)
        # Without a window manager Wine sometimes leaves the keyboard nowhere when a box closes;
        # a click on the main window's title bar gives it back.
        [ "$i" -ge 2 ] && xdotool mousemove 180 58 click 1 && sleep 0.2
        xdotool key ctrl+a
        trace_wait box-open $((boxes + 1)) 5 && [ "$(box_text $((boxes + 1)))" = "Ｇｅｔ　ｒｅａｄｙ！" ] && return 0
    done
    fail "Ctrl+A opened no start prompt"
}

# A click on the blank top of the dialog, which stands centred over the main window: without a
# window manager Wine may give the keyboard back to the main window as the box before the
# dialog goes, and the dialog's keys would then be lost. The click makes the dialog active,
# which gives the focus back to its control that had it.
focus_dialog() {
    xdotool mousemove 230 181 click 1
    sleep 0.2
}

start_program() { # folder: radozu.exe started there, its trace in the folder
    session_launch "$1" "$RADOZU_WINE" "$radozu" || fail "radozu.exe did not start, twice"
}

# The pose the view shows: of the five poses, stretched to the view's size, the closest one.
view_pose() { # screenshot name
    session_png "$1" "$out"
    convert "$out/$1.png" -crop "${vw}x${vh}+${vx}+${vy}" +repage "$out/view-$1.png"
    local best=0 best_error=2 pose error
    for pose in 1 2 3 4 5; do
        [ -f "$out/pose$pose.png" ] ||
            convert "bmp:$sheet" -crop "250x333+$(((pose - 1) * 250))+0" +repage \
                -filter Triangle -resize "${vw}x${vh}!" "$out/pose$pose.png"
        # compare exits with 1 when the pictures differ at all; its figure is what counts.
        error=$({ compare -metric RMSE "$out/view-$1.png" "$out/pose$pose.png" null: 2>&1 || true; } |
            sed -n 's/.*(\(.*\)).*/\1/p')
        if awk -v a="$error" -v b="$best_error" 'BEGIN { exit !(a < b) }'; then
            best=$pose
            best_error=$error
        fi
    done
    echo "$best $best_error"
}

# ---------------------------------------------------------------- run 1: the window and the poses
run1="$out/run1"
mkdir -p "$run1"
cp "$sheet" "$run1/KELDOVAR.DIB"
start_program "$run1"
wait_for first-paint 1 60
sleep 0.5

[ -f "$run1/KELDOVAR.dat" ] || fail "KELDOVAR.dat was not created"
[ "$(stat -c %s "$run1/KELDOVAR.dat")" -eq 0 ] || fail "KELDOVAR.dat is not empty at start"
shot 01-idle

read -r _ vx vy vw vh fx fy fw fh <<<"$(last_details first-paint)"
echo "frame at $fx,$fy size ${fw}x$fh; view at $vx,$vy size ${vw}x$vh"
[ "$fx $fy $fw $fh" = "100 50 260 400" ] || fail "the frame is at $fx,$fy size ${fw}x$fh"
read -r pose error <<<"$(view_pose 01-idle)"
echo "idle: pose $pose (RMSE $error)"
[ "$pose" -eq 1 ] || fail "the view shows pose $pose, not the resting pose"
awk -v a="$error" 'BEGIN { exit !(a < 0.05) }' || fail "the view is far from the resting pose ($error)"

# The status bar: pane 0 shows the prompt of the highlighted menu item (WM_MENUSELECT) and the
# idle prompt once the menu has closed; pane 2 shows CAP while Caps Lock is on (GetKeyState).
last_status() { # pane: the text the program last put there
    awk -v p="$1" '$3 == "status" && $4 == p { $1 = $2 = $3 = $4 = ""; sub(/^ +/, ""); t = $0 } END { print t }' "$trace"
}
wait_for_status() { # pane, text, seconds
    local i
    for ((i = 0; i < $3 * 20; ++i)); do
        [ "$(last_status "$1")" = "$2" ] && return 0
        sleep 0.05
    done
    fail "pane $1 shows '$(last_status "$1")', not '$2'"
}
idle_prompt=$(last_status 0)
[ -n "$idle_prompt" ] || fail "no idle prompt in the status bar"
xdotool key alt+g
wait_for_status 0 "ゲームを開始します" 5
shot 01-menu-game
xdotool key Down
wait_for_status 0 "ウィンドウを閉じます" 5
xdotool key Escape Escape
wait_for_status 0 "$idle_prompt" 5
xdotool key alt+h
wait_for_status 0 "遊び方を表示します" 5
xdotool key Escape Escape
wait_for_status 0 "$idle_prompt" 5
echo "menu prompts: shown while highlighted, '$idle_prompt' when closed"
xdotool key Caps_Lock
wait_for_status 2 "CAP" 5
shot 01-caps-lock
xdotool key Caps_Lock
wait_for_status 2 "" 5
echo "Caps Lock: CAP shown and blanked"
sleep 0.3

# F and J during a game: red up alone is pose 2, white up alone is pose 5. Each check acts within
# one command, which on a busy machine is shorter than a few process starts: the key goes down in
# the same xdotool command that closes the start prompt (or lifts the other key), the screen is
# grabbed with xwd (milliseconds; the PNG is made afterwards), and the trace's wall clock decides:
# the grab counts when the key's paint ended before it began and no deadline (a new command's
# beep, or the verdict) came from the key until it ended. A grab taken before the paint is taken
# again; one that a deadline overtook starts a new game. Each start abandons the game before it;
# this folder's table is not looked at.
close_boxes() { # Enter on each box left open (the innermost first), Esc on a name dialog
    local closed dialogs score any=0
    dialogs=$(count_of dialog-open)
    while closed=$(count_of box-close) && [ "$(count_of box-open)" -gt "$closed" ]; do
        trace_press Return box-close $((closed + 1)) || fail "Return did not close the box"
        sleep 0.5
        any=1
    done
    # A verdict with a score asks for a name next (this folder's table has room), a moment later.
    score=$(last_details box-open)
    if [ "$any" -eq 1 ] && [[ "$score" == Score：* ]]; then
        score=${score#Score：}
        score=${score%%\\n*}
        [ "${score:-0}" -gt 0 ] 2>/dev/null && trace_wait dialog-open $((dialogs + 1)) 10 && sleep 0.3
    fi
    if [ "$(count_of dialog-open)" -gt "$(count_of dialog-close)" ]; then
        trace_press Escape dialog-close "$(count_of dialog-open)" || fail "Escape did not close the dialog"
        sleep 0.5
    fi
}
# judge_grab LINES KEY T0 T1 STARTED: "ok", "early" (no paint of the key before T0) or "late" (the
# game moved on between the key and T1, or ended before the key came); LINES of the trace come
# before the key was sent (and before the start prompt's close unless STARTED is 1), times are
# the trace's wall clock in microseconds.
judge_grab() {
    awk -v n="$1" -v k="$2" -v t0="$3" -v t1="$4" -v started="$5" '
        NR <= n { next }
        $3 == "box-close" && !started { started = 1; next }
        !key && $3 == "box-open" && started { late = 1; exit }
        !key && $3 == "input" && $4 == 256 && $5 == k { key = 1; next }
        key && !painted && $3 == "paint-end" { painted = 1; at = $2; next }
        key && ($3 == "beep" || $3 == "box-open") && $2 <= t1 { late = 1; exit }
        END { print late ? "late" : (painted && at < t0 ? "ok" : "early") }' "$trace"
}
in_game=0 # the game started here still runs, as far as the trace tells
check_pose() { # key, virtual key, screenshot name, the pose it must show, what that is
    local try lines boxes verdict t0 t1 pose error started
    for try in 1 2 3 4 5; do
        if [ "$in_game" -eq 1 ] && [ "$(count_of box-open)" -eq "$(count_of box-close)" ]; then
            lines=$(wc -l <"$trace")
            started=1
            xdotool keydown "$1"
        else
            close_boxes
            boxes=$(count_of box-open)
            start_game
            [ "$(last_details box-open)" = "Ｇｅｔ　ｒｅａｄｙ！" ] || fail "the start prompt reads '$(last_details box-open)'"
            [ -f "$out/02-get-ready.png" ] || shot 02-get-ready
            lines=$(wc -l <"$trace")
            started=0
            # The main window takes the keyboard back a moment after the box has gone.
            xdotool key Return sleep 0.3 keydown "$1"
        fi
        in_game=1
        verdict=early
        for _ in $(seq 50); do
            t0=${EPOCHREALTIME/./}
            session_grab "$3" "$out"
            t1=${EPOCHREALTIME/./}
            verdict=$(judge_grab "$lines" "$2" "$t0" "$t1" "$started")
            [ "$verdict" = early ] || break
            sleep 0.05
        done
        xdotool keyup "$1"
        [ "$verdict" = ok ] && break
        echo "$5 (try $try): $([ "$verdict" = late ] && echo "a deadline came before the grab" || echo "the key was not painted"); in a new game again"
        in_game=0
    done
    [ "$verdict" = ok ] || fail "in five games no command lasted long enough for the $5 check"
    [ "$(count_of box-open)" -eq "$(count_of box-close)" ] || in_game=0
    read -r pose error <<<"$(view_pose "$3")"
    echo "$5: pose $pose (RMSE $error, try $try)"
    [ "$pose" -eq "$4" ] || fail "with $1 held the view shows pose $pose, not $5"
}
check_pose f 70 03-red-up 2 "red up"
# The next check may run in the same game: J alone, the release of F lifted first.
check_pose j 74 04-white-up 5 "white up"

# The rules box (Ctrl+H) opened during a game does not pause it: the timer goes on inside the
# box's own loop, the view gets no keys, so the first command that wants a flag up fails and the
# verdict opens over the rules box.
# Ctrl+H goes in the xdotool command that closes the start prompt: on a busy machine the first
# deadline (1.2 s) can come before a separate command has even started. The trace tells which box
# came first after the prompt's close.
first_box_after() { # lines: the text of the first box opened after them
    awk -v n="$1" 'NR > n && $3 == "box-open" { $1 = $2 = $3 = ""; sub(/^ +/, ""); print; exit }' "$trace"
}
ruled=0
for try in 1 2 3 4 5; do
    close_boxes
    start_game
    boxes=$(count_of box-open) # the start prompt's included: the rules are the next box
    ticks_before=$(count_of tick)
    lines=$(wc -l <"$trace")
    xdotool key Return sleep 0.3 key ctrl+h
    # Once more if the keyboard was not yet back (a box that opened meanwhile refuses the second).
    trace_wait box-open $((boxes + 1)) 5 || { xdotool key ctrl+h; trace_wait box-open $((boxes + 1)) 5 || true; }
    case "$(first_box_after "$lines")" in
    "　　　指示に従って"*) ruled=1; break ;;
    esac
    echo "rules check $try: the game ended before Ctrl+H reached it; again"
done
[ "$ruled" -eq 1 ] || fail "Ctrl+H did not open the rules during a game"
shot 05-rules
wait_for box-open $((boxes + 2)) 60
closes=$(count_of box-close)
verdict=$(last_details box-open)
case "$verdict" in
"Score："*) ;;
*) fail "over the rules box came '$verdict', not the verdict" ;;
esac
ticks_during=$(awk -v b="$boxes" '$3 == "box-open" { n++ } $3 == "tick" && n == b + 1 { t++ } END { print t + 0 }' "$trace")
echo "rules box during a game: $ticks_during ticks while it was open, then the verdict over it"
[ "$ticks_during" -gt 0 ] || fail "no tick while the rules box was open"
[ "$(count_of tick)" -gt "$ticks_before" ] || fail "the game stood still"
shot 06-verdict-over-rules

# Return closes the verdict, and a second Return the rules box beneath it: the keyboard goes back
# to the box still open, not to the main window that box keeps disabled. (A verdict that ranks
# brings the name dialog first, which Esc closes.)
dialogs=$(count_of dialog-open)
trace_press Return box-close $((closes + 1)) || fail "Return did not close the box"
sleep 0.5
if [ "$(count_of dialog-open)" -gt "$dialogs" ]; then
    trace_press Escape dialog-close $((dialogs + 1)) || fail "Escape did not close the dialog"
    sleep 0.5
fi
trace_press Return box-close $((closes + 2)) || { shot 06-rules-kept; fail "the second Return did not close the rules box"; }
echo "after the verdict over the rules box, two Returns close both"

# The pose checks are over; this instance ends here, whatever its game is doing.
kill "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true

# ---------------------------------------------------------------- run 2: games until the table
run2="$out/run2"
mkdir -p "$run2"
cp "$sheet" "$run2/KELDOVAR.DIB"
start_program "$run2"
wait_for first-paint 1 60
sleep 0.5
# The name the player types: the forty bytes the field takes.
long_name=$(printf 'A%.0s' $(seq 40))
score=0
for attempt in $(seq 12); do
    start_game
    boxes=$(( $(count_of box-open) - 1 )) # before the start prompt
    trace_press Return box-close $((boxes + 1)) || fail "the start prompt stayed"
    # Nobody moves the flags; the game ends at the first command that wants one raised.
    wait_for box-open $((boxes + 2)) 120
    verdict=$(last_details box-open)
    shot "07-verdict-$attempt"
    case "$verdict" in
    "Score："*) ;;
    *) fail "the verdict reads '$verdict'" ;;
    esac
    score=${verdict#Score：}
    score=${score%%\\n*}
    echo "game $attempt: score $score"
    dialogs=$(count_of dialog-open)
    trace_press Return box-close $((boxes + 2)) || fail "the verdict stayed"
    if [ "$score" -gt 0 ]; then
        wait_for dialog-open $((dialogs + 1)) 10
        [ "$(last_details dialog-open)" = "142" ] || fail "not the name dialog"
        sleep 0.3
        focus_dialog
        # The focus starts on OK; Tab, Tab reaches the name field.
        xdotool key Tab Tab
        # One character more than the field takes: the last one is refused.
        xdotool type --delay 30 "${long_name}A"
        sleep 0.3
        shot 08-name
        trace_press Return dialog-close $((dialogs + 1)) || fail "Return did not close the dialog"
        [ "$(last_details dialog-close)" = "1" ] || fail "the name dialog did not end with OK"
        break
    fi
    # The main window takes the keyboard back a moment after a box closes.
    sleep 0.5
done
[ "$score" -gt 0 ] || fail "no game made the table in 12 attempts"
sleep 0.5
shot 09-after-game

# The table: marker, then each entry's score right-aligned in ten characters and its name with
# a zero byte; the other entries are what the first game may have left (an anonymous row) or
# empty.
if [ "$(stat -c %s "$run2/KELDOVAR.dat")" -eq 0 ]; then
    fail "KELDOVAR.dat is still empty"
fi
{
    printf 'q%10d%s\0' "$score" "$long_name"
    for _ in 1 2 3 4; do printf '%10d\0' 0; done
} >"$out/expected.dat"
cmp "$out/expected.dat" "$run2/KELDOVAR.dat" || fail "KELDOVAR.dat does not hold the expected bytes"

# Ctrl+X ends the program (again after a click on the title bar if the keyboard went nowhere).
for try in 1 2 3; do
    xdotool key ctrl+x
    for _ in $(seq 60); do
        kill -0 "$app" 2>/dev/null || break 2
        sleep 0.05
    done
    xdotool mousemove 180 58 click 1
    sleep 0.2
done
code=0
wait "$app" || code=$?
[ "$code" -eq 0 ] || fail "the program ended with code $code after Ctrl+X"

# ---------------------------------------------------------------- run 3: no sprite sheet
failed_start() { # folder, screenshot name
    local dir=$1
    start_program "$dir"
    wait_for box-open 1 60
    sleep 0.5
    shot "$2"
    [ "$(last_details box-open)" = "空のﾄﾞｷｭﾒﾝﾄの作成に失敗しました。" ] ||
        fail "the failure box reads '$(last_details box-open)'"
    [ "$(count_of show)" -eq 0 ] || fail "the main window was shown"
    [ "$(count_of first-paint)" -eq 0 ] || fail "something was painted"
    trace_press Return box-close 1 || fail "Return did not close the failure box"
    code=0
    wait "$app" || code=$?
    [ "$code" -ne 0 ] || fail "the failed start ended with code 0"
    [ "$(count_of box-open)" -eq 1 ] || fail "more than one box"
}
run3="$out/run3"
mkdir -p "$run3"
failed_start "$run3" 10-no-sprite-sheet

# ---------------------------------------------------------------- run 4: the table is held
run4="$out/run4"
mkdir -p "$run4"
cp "$sheet" "$run4/KELDOVAR.DIB"
cp "$run2/KELDOVAR.dat" "$run4/KELDOVAR.dat"
mkfifo "$out/hold-input"
(cd "$run4" && exec "$RADOZU_WINE" "$holder" KELDOVAR.dat <"$out/hold-input" >"$run4/hold.txt" 2>&1) &
pids+=($!)
exec 8>"$out/hold-input"
session_wait 60 grep -q held "$run4/hold.txt" 2>/dev/null || true
grep -q held "$run4/hold.txt" || fail "the holder could not open KELDOVAR.dat"
failed_start "$run4" 11-table-held
exec 8>&-
cmp "$run2/KELDOVAR.dat" "$run4/KELDOVAR.dat" || fail "the held table was changed"

echo "e2e: passed (score $score; screenshots in $out)"
