#!/usr/bin/env bash
# Measures the Windows program under Wine and prints the figures. It is a measuring script, not
# a test: nothing here fails on a slow machine.
#
#   scripts/measure-windows.sh        (after scripts/build-windows.sh)
#
# In a throw-away Wine prefix and an X server of its own:
#   - the prefix: how long making it takes (wineboot and the registry of scripts/wine-env.sh);
#   - the tests: how long `ctest --preset windows` takes under Wine, with the server warm;
#   - start-up: from launching radozu.exe to the end of its first paint (and from main), once
#     in the timer run and three times each at 96 and at 144 DPI (LogPixels in the prefix);
#   - the timer: games are started with Ctrl+A and left to run (boxes closed with Enter, the name
#     dialog with Esc) until TICKS ticks (default 300) have been seen inside games; the mean
#     interval between ticks, and the lateness of each tick against the 100 ms schedule from the
#     start of its game (50th and 99th percentile, max);
#   - the sizes of radozu.exe (as built and stripped), the zip and the installer.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/windows
radozu=$(realpath "$build/platform/win32/radozu.exe")
sheet=$(realpath "$build/play/KELDOVAR.DIB")
ticks_wanted=${TICKS:-300}
jobs=${RADOZU_JOBS:-$(nproc)}

source scripts/session.sh
session_begin measure-windows
die() { echo "measure-windows: $*" >&2; exit 1; }
session_xvfb || die "no X server"
unset WINEPREFIX # a throw-away prefix of the session's own
session_wine_env

echo "radozu Windows figures ($(date -u +%Y-%m-%d), $(nproc) cores, $("$RADOZU_WINE" --version 2>/dev/null), Xvfb)"
start=$EPOCHREALTIME
radozu_wine_warm
echo "Wine prefix made and its server started in $(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }') s"

start=$EPOCHREALTIME
ctest --preset windows -j "$jobs" >"$work/ctest.log" 2>&1 || die "the tests failed (see $work/ctest.log; KEEP=1 keeps it)"
echo "ctest under Wine: $(grep -Eo '[0-9]+ tests passed[^,]*|tests passed, [0-9]+ tests failed out of [0-9]+' "$work/ctest.log" | tail -n1)," \
     "$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }') s with -j $jobs"

mkdir -p "$work/play"
cp "$sheet" "$work/play/KELDOVAR.DIB"
launched=$EPOCHREALTIME
session_launch "$work/play" "$RADOZU_WINE" "$radozu" || die "radozu.exe did not start"

source scripts/trace-log.sh
wait_for() { trace_wait "$@"; } # EVENT COUNT SECONDS
wait_for first-paint 1 60 || die "no first paint"
sleep 0.5

games=0
while :; do
    in_game_ticks=$(awk '$3 == "box-close" && open { playing = 1 } $3 == "box-open" { open = ($4 ~ /^Ｇｅｔ/); if (!open) playing = 0 } $3 == "tick" && playing { n++ } END { print n + 0 }' "$trace")
    [ "$in_game_ticks" -ge "$ticks_wanted" ] && break
    boxes=$(count_of box-open)
    # Ctrl+A again while the main window has not yet taken the keyboard back from a box.
    for try in 1 2 3 4 5; do
        # Without a window manager Wine sometimes leaves the keyboard nowhere when a box
        # closes; a click on the main window's title bar gives it back.
        [ "$try" -ge 3 ] && xdotool mousemove 180 58 click 1 && sleep 0.2
        xdotool key ctrl+a
        wait_for box-open $((boxes + 1)) 2 && break
    done
    [ "$(count_of box-open)" -gt "$boxes" ] || die "no start prompt"
    trace_press Return box-close $((boxes + 1)) || die "the start prompt stayed"
    games=$((games + 1))
    wait_for box-open $((boxes + 2)) 120 || die "the game did not end"
    dialogs=$(count_of dialog-open)
    # The log names the box just before the system makes it: a key sent at once may come
    # before the box is there to take it. Return again after a click on the box's caption (it
    # stands over the main window) if the first was lost.
    sleep 0.3
    xdotool key Return
    if ! wait_for box-close $((boxes + 2)) 5; then
        xdotool mousemove 230 240 click 1
        sleep 0.2
        xdotool key Return
        wait_for box-close $((boxes + 2)) 10 || die "the verdict stayed"
    fi
    if wait_for dialog-open $((dialogs + 1)) 1; then
        # Without a window manager Wine may give the keyboard back to the main window as the
        # box before the dialog goes: a click on the dialog's blank top (it stands centred over
        # the main window) makes it active again.
        sleep 0.3
        xdotool mousemove 230 181 click 1
        sleep 0.2
        xdotool key Escape
        wait_for dialog-close $((dialogs + 1)) 10 || die "the name dialog stayed"
    fi
    # The main window takes the keyboard back a moment after a box closes.
    sleep 0.5
done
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
wait "$app" || true

percentiles() { # prints "p50 p99 max" of the numbers on stdin
    sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) { print "- - -"; exit }
        i50 = int(0.50 * (NR - 1)) + 1; i99 = int(0.99 * (NR - 1) + 0.999) ; if (i99 < 1) i99 = 1
        printf "%.2f %.2f %.2f\n", v[i50], v[i99], v[NR] }'
}

first_paint=$(awk '$3 == "first-paint" { print $2; exit }' "$trace")
main_start=$(awk '$3 == "start" { print $1; exit }' "$trace")
first_paint_mono=$(awk '$3 == "first-paint" { print $1; exit }' "$trace")
launched_us=${launched/./}
echo "start-up: launch to end of first paint $(( (first_paint - launched_us) / 1000 )) ms" \
     "(main to first paint $(( (first_paint_mono - main_start) / 1000 )) ms)"

# Ticks: per game, from the closing of its start prompt (when the timer starts).
awk '$3 == "box-open" { prompt = ($4 ~ /^Ｇｅｔ/); if (!prompt) playing = 0 }
     $3 == "box-close" && prompt { playing = 1; start = $1; k = 0; prev = 0; prompt = 0; next }
     $3 == "tick" && playing { k++; late = ($1 - (start + k * 100000)) / 1000.0; print "late", late
                               if (prev) print "interval", ($1 - prev) / 1000.0; prev = $1 }' \
    "$trace" >"$work/ticks.txt"
n_ticks=$(grep -c '^late' "$work/ticks.txt" || true)
[ "$n_ticks" -gt 1 ] || die "no ticks of a game were logged: nothing measured"
mean_interval=$(awk '$1 == "interval" { s += $2; n++ } END { printf "%.3f", s / n }' "$work/ticks.txt")
read -r i50 i99 imax <<<"$(awk '$1 == "interval" { print $2 }' "$work/ticks.txt" | percentiles)"
read -r late50 late99 latemax <<<"$(awk '$1 == "late" { print $2 }' "$work/ticks.txt" | percentiles)"
echo "games played: $games; ticks: $n_ticks in games"
echo "timer period: mean $mean_interval ms (p50 $i50, p99 $i99, max $imax; timer 100 ms)"
echo "tick lateness against the schedule: p50 $late50 ms, p99 $late99 ms, max $latemax ms"

# Start-up at 96 and at 144 DPI (LogPixels in the prefix; the program, DPI aware, sizes its frame
# for the DPI and paints its view at the larger size), three launches each, after the server has
# been restarted with the new DPI.
startup() { # folder: prints "launch-to-paint main-to-paint frame-size" in ms
    local dir=$1 launched_at paint main
    mkdir -p "$dir"
    cp "$sheet" "$dir/KELDOVAR.DIB"
    launched_at=$EPOCHREALTIME
    session_launch "$dir" "$RADOZU_WINE" "$radozu" || die "radozu.exe did not start"
    wait_for first-paint 1 60 || die "no first paint"
    paint=$(awk '$3 == "first-paint" { print $2; exit }' "$trace")
    main=$(( $(awk '$3 == "first-paint" { print $1; exit }' "$trace") - $(awk '$3 == "start" { print $1; exit }' "$trace") ))
    echo "$(( (paint - ${launched_at/./}) / 1000 )) $(( main / 1000 )) $(last_details first-paint | awk '{ print $8 "x" $9 }')"
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
}
for dpi in 96 144; do
    radozu_wine_stop
    "$RADOZU_WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 ||
        die "LogPixels could not be set"
    radozu_wine_stop
    radozu_wine_warm
    figures=""
    for run in 1 2 3; do
        read -r total from_main frame <<<"$(startup "$work/start-$dpi-$run")"
        figures+="${figures:+, }$total ms (main $from_main ms)"
    done
    echo "start-up at $dpi DPI, frame $frame: launch to end of first paint $figures"
done

size() { stat -c %s "$1" | awk '{ printf "%.2f MB (%d bytes)", $1 / 1048576, $1 }'; }
echo "radozu.exe: $(size "$radozu") as built, $(size "$build/platform/win32/shipped/radozu.exe") stripped (shipped)"
echo "radozu-windows.zip: $(size "$build/radozu-windows.zip")"
[ -f "$build/radozu.msi" ] && echo "radozu.msi: $(size "$build/radozu.msi")"
