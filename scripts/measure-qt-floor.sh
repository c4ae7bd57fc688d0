#!/usr/bin/env bash
# Measures the floor under the desktop program's start and memory: a Qt 6 Widgets program that
# does nothing but show a window of the same shape (menu bar and status bar in Japanese, a
# 250 x 333 picture), one that shows the picture alone, and one that also shows what a game
# session shows besides (a message box, a dialog in the proportional Japanese font, a tone on
# ALSA's default device, here a PulseAudio null sink), started in turn with the real program in
# the same X server (Xvfb): each from launch to the end of its first paint, with its peak
# resident memory. The real program is started twice in each turn: ended once its first paint
# is logged (its start alone), and played through the session the floor's --session stands for
# (the start prompt, games left to end with their beeps, the verdicts, the name dialog, Ctrl+X),
# whose peak is the one to hold against the floor's session. A measuring script, not a test:
# nothing here fails on a slow machine.
#
#   scripts/measure-qt-floor.sh [build directory] [runs]     (default: build/default, 10)
#
# The floor is built in that build folder when it is missing (a build without the benchmarks,
# such as the package's, builds it on demand), so that it has the program's compiler flags.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
radozu_setup measure
build=${1:-build/default}
runs=${2:-10}
radozu=$(realpath "$build/platform/qt/radozu")
[ -x "$build/platform/qt/bench/qt-start-floor" ] || cmake --build "$build" --target qt-start-floor >/dev/null
floor=$(realpath "$build/platform/qt/bench/qt-start-floor")
make_sprites=$(realpath "$build/tools/make-sprites/make-sprites")
source scripts/trace-log.sh

source scripts/session.sh
session_begin measure-qt-floor

session_xvfb || exit 1
session_null_sink || true # without a sound server the floor's tone and the beep are silent

mkdir -p "$work/play"
"$make_sprites" "$work/play/KELDOVAR.DIB" >/dev/null

us_now() { local t=$EPOCHREALTIME; echo "${t/./}"; }
# One start: prints "<ms to the end of the first paint> <peak KiB>".
start_floor() { # ARGS...
    rm -f "$work/painted.txt"
    local launched; launched=$(us_now)
    /usr/bin/time -f %M -o "$work/peak.txt" "$floor" "$work/painted.txt" "$@" >/dev/null 2>&1
    echo "$(( ($(cat "$work/painted.txt") - launched) / 1000 )) $(tail -n1 "$work/peak.txt")"
}
trace="$work/trace.txt"
start_radozu() {
    rm -f "$trace"
    local launched; launched=$(us_now)
    (cd "$work/play" && RADOZU_TRACE="$trace" exec /usr/bin/time -f %M -o "$work/peak.txt" \
        "$radozu" >/dev/null 2>&1) &
    local app=$! # /usr/bin/time, whose child is the program
    trace_wait first-paint 1 30 || { echo "measure-qt-floor: no first paint" >&2; exit 1; }
    local painted; painted=$(awk '$3 == "first-paint" { print $2; exit }' "$trace")
    kill -TERM "$(pgrep -P "$app" | head -n1)" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    echo "$(( (painted - launched) / 1000 )) $(grep -E '^[0-9]+$' "$work/peak.txt" | tail -n1)"
}

die() { echo "measure-qt-floor: $*" >&2; exit 1; }
# A whole session of the real program, on a fresh table (so that a game that scores makes it and
# the name dialog comes): prints "<ms to the end of the first paint> <peak KiB>".
play_radozu() {
    rm -f "$trace" "$work/play/KELDOVAR.dat"
    local launched; launched=$(us_now)
    (cd "$work/play" && RADOZU_TRACE="$trace" exec /usr/bin/time -f %M -o "$work/peak.txt" \
        "$radozu" >/dev/null 2>&1) &
    local app=$!
    trace_wait first-paint 1 30 || die "no first paint"
    # Nobody plays, so a game ends at the first command that asks for a move; games are played
    # until one has scored (its first command asked to keep a flag as it was) and the name
    # dialog comes.
    local game boxes
    for ((game = 1; ; ++game)); do
        ((game <= 30)) || die "no game made the table in 30"
        boxes=$(count_of box-open)
        xdotool key ctrl+a
        trace_wait box-open $((boxes + 1)) 10 || die "no start prompt"
        xdotool key Return
        trace_wait box-close $((boxes + 1)) 10 || die "the start prompt stayed"
        trace_wait box-open $((boxes + 2)) 120 || die "no verdict"
        xdotool key Return
        trace_wait box-close $((boxes + 2)) 10 || die "the verdict stayed"
        trace_wait dialog-open 1 2 && break
    done
    sleep 0.2
    xdotool key Escape
    trace_wait dialog-close 1 10 || die "the name dialog stayed"
    xdotool key ctrl+x
    wait "$app" 2>/dev/null || true
    local painted; painted=$(awk '$3 == "first-paint" { print $2; exit }' "$trace")
    echo "$(( (painted - launched) / 1000 )) $(grep -E '^[0-9]+$' "$work/peak.txt" | tail -n1)"
}

: >"$work/bare.txt"; : >"$work/window.txt"; : >"$work/session.txt"; : >"$work/radozu.txt"
: >"$work/played.txt"
for ((i = 0; i < runs; ++i)); do
    start_floor --bare >>"$work/bare.txt"
    start_floor >>"$work/window.txt"
    start_floor --session >>"$work/session.txt"
    start_radozu >>"$work/radozu.txt"
    play_radozu >>"$work/played.txt"
done
for what in bare window session radozu played; do
    [ -s "$work/$what.txt" ] || { echo "measure-qt-floor: no start of $what measured (runs: $runs)" >&2; exit 1; }
done
median() { sort -n | awk '{ a[NR] = $1 } END { printf "%s [%s-%s]", a[int((NR + 1) / 2)], a[1], a[NR] }'; }
echo "Qt start floor ($(date -u +%Y-%m-%d), $(nproc) cores, Xvfb, $runs starts each, in turn;" \
     "load $(cut -d' ' -f1-3 /proc/loadavg) at the end)"
for what in bare window session radozu played; do
    printf "%-8s launch to end of first paint %s ms; peak resident %s KiB\n" "$what" \
        "$(cut -d' ' -f1 "$work/$what.txt" | median)" "$(cut -d' ' -f2 "$work/$what.txt" | median)"
done
# The session's peak against the floor's, turn by turn (the same turn, the same load).
paste -d' ' "$work/session.txt" "$work/played.txt" | awk '{ print $4 - $2 }' >"$work/above.txt"
above_median=$(sort -n "$work/above.txt" | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
echo "played - session, peak resident, turn by turn: $(paste -sd, "$work/above.txt" | sed 's/,/, /g') KiB;" \
     "median $above_median KiB ($(awk -v k="$above_median" 'BEGIN { printf "%.2f", k / 1024 }') MiB)"
echo "(played: radozu's whole session; session: the floor showing the same window, a box, a dialog and a tone)"
