#!/usr/bin/env bash
# The Windows program at two DPIs under Wine, in an X server and a Wine prefix of its own:
#
#   run-dpi.sh <radozu.exe> <KELDOVAR.DIB> <output directory>
#
# At 96 DPI the frame stands at (100, 50) with its outer size of 260 x 400; the status bar's
# panes 1 to 4 are as wide as their texts in the bar's own font (a few pixels of edge and margin
# round each), pane 0 takes the rest; a menu prompt too long for pane 0 (the high-score item's)
# shows whole beside its menu item. With LogPixels 144 in the prefix (150 %), the program being
# DPI aware, the frame is 390 x 600 at (150, 75), its panes again as wide as their texts at that
# DPI, and the view shows the resting pose painted at its larger size (compared with the sheet's
# pose scaled to the view). The screenshots stay in the output directory.
set -euo pipefail

here=$(dirname "$(realpath "$0")")
radozu=$(realpath "$1")
sheet=$(realpath "$2")
out=$3

source "$here/../../scripts/session.sh"
session_need dpi Xvfb xdotool import convert compare || exit 77
session_begin dpi-windows "$out" || exit 1
out=$work

fail() {
    echo "dpi: FAIL: $*" >&2
    exit 1
}

session_screen=1024x768x24 session_xvfb || fail "no X server"
unset WINEPREFIX # a prefix of the session's own: its DPI is changed below
session_wine || fail "the Wine prefix could not be made"
source "$here/../../scripts/trace-log.sh"
trace=""
wait_for() { trace_wait "$@" || fail "no $1 (#$2) within $3s; trace: $trace"; }

# The view's picture against the resting pose of the sheet, scaled to the view's size.
resting_error() { # screenshot name
    convert "$out/$1.png" -crop "${vw}x${vh}+${vx}+${vy}" +repage "$out/view-$1.png"
    convert "bmp:$sheet" -crop "250x333+0+0" +repage -filter Triangle -resize "${vw}x${vh}!" "$out/rest-$1.png"
    { compare -metric RMSE "$out/view-$1.png" "$out/rest-$1.png" null: 2>&1 || true; } |
        sed -n 's/.*(\(.*\)).*/\1/p'
}

# Panes 1 to 4 as wide as their texts: each pane's width less its text's within the edge and
# margin (the last pane also holds the size grip), pane 0 the rest of the bar.
check_panes() { # dpi
    local line width edges texts i pane text slack
    line=$(last_details status-panes)
    echo "$1 DPI status bar: $line"
    width=${line%% |*}
    read -r -a edges <<<"$(cut -d'|' -f2 <<<"$line")"
    read -r -a texts <<<"$(cut -d'|' -f3 <<<"$line")"
    [ "${#edges[@]}" -eq 5 ] && [ "${#texts[@]}" -eq 4 ] || fail "the bar has not five panes: $line"
    [ "${edges[4]}" -eq -1 ] || fail "the last pane does not run to the end: $line"
    slack=$((8 * $1 / 96 + 4))
    for i in 1 2 3 4; do
        if [ "$i" -eq 4 ]; then pane=$((width - edges[3])); else pane=$((edges[i] - edges[i - 1])); fi
        text=${texts[i - 1]}
        [ "$pane" -ge $((text + 4)) ] || fail "pane $i ($pane px) is narrower than its text ($text px) and edges"
        if [ "$i" -lt 4 ]; then
            [ "$pane" -le $((text + slack)) ] || fail "pane $i is $pane px for a text of $text px"
        else
            [ "$pane" -le $((text + slack + 24 * $1 / 96)) ] || fail "pane 4 is $pane px for a text of $text px and the grip"
        fi
    done
    echo "$1 DPI: pane 0 is ${edges[0]} of $width px"
}

# start_at DPI: radozu.exe in a play folder of its own for that DPI, to the end of its first
# paint; the view's and the frame's rectangles in vx vy vw vh and fx fy fw fh.
start_at() {
    local run="$out/dpi$1"
    mkdir -p "$run"
    cp "$sheet" "$run/KELDOVAR.DIB"
    session_launch "$run" "$RADOZU_WINE" "$radozu" || fail "radozu.exe did not start at $1 DPI"
    wait_for first-paint 1 60
    sleep 0.5
    read -r _ vx vy vw vh fx fy fw fh <<<"$(last_details first-paint)"
}

# ---------------------------------------------------------------- 96 DPI
start_at 96
echo "96 DPI: frame at $fx,$fy size ${fw}x$fh; view ${vw}x$vh"
[ "$fx $fy $fw $fh" = "100 50 260 400" ] || fail "at 96 DPI the frame is at $fx,$fy size ${fw}x$fh"
check_panes 96
session_shot 96-idle "$out"

# The high-score item's prompt is longer than pane 0: it is shown whole beside the item.
tips=$(count_of status-tip)
for try in 1 2 3; do
    xdotool key alt+g
    trace_wait status 3 2 || true
    xdotool key Down Down
    if trace_wait status-tip $((tips + 1)) 5; then break; fi
    xdotool key Escape Escape
    sleep 0.3
done
[ "$(last_details status-tip)" = "ハイスコアベスト５を表示します" ] ||
    fail "the high-score prompt was not shown beside its item ($(last_details status-tip))"
sleep 0.3
session_shot 96-menu-prompt-tip "$out"
xdotool key Escape Escape
echo "96 DPI: the high-score prompt shown whole beside its menu item"
kill "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true

# ---------------------------------------------------------------- 144 DPI
radozu_wine_stop
"$RADOZU_WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1 ||
    fail "LogPixels could not be set"
radozu_wine_stop
radozu_wine_warm
start_at 144
echo "144 DPI: frame at $fx,$fy size ${fw}x$fh; view at $vx,$vy size ${vw}x$vh"
[ "$fx $fy $fw $fh" = "150 75 390 600" ] || fail "at 144 DPI the frame is at $fx,$fy size ${fw}x$fh"
[ "$vw" -ge 350 ] && [ "$vh" -ge 450 ] || fail "the view is ${vw}x$vh, not grown with the frame"
check_panes 144
session_shot 144-idle "$out"
error=$(resting_error 144-idle)
echo "144 DPI: the view against the resting pose at ${vw}x$vh: RMSE $error"
awk -v a="$error" 'BEGIN { exit !(a < 0.05) }' || fail "the view is far from the resting pose at its size ($error)"
kill "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
echo "dpi: PASS"
