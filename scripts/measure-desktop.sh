#!/usr/bin/env bash
# Measures the desktop program from outside, in a real X server (Xvfb) with a PulseAudio null
# sink, and prints the figures. It is a measuring script, not a test: nothing here fails on a
# slow machine.
#
#   scripts/measure-desktop.sh [build directory]      (default: build/default)
#
# Needs the targets radozu and make-sprites built in that directory, and Xvfb, xdotool,
# pulseaudio (pactl, parec) and a C compiler (it installs what is missing of them, but never a
# sound server in the place of a running one). The program logs timestamps of its own events
# when RADOZU_TRACE names a file (read only by the executable's main); the games are started
# with Ctrl+A and left to run, the boxes closed with Enter and the name dialog with Esc, until
# 600 ticks have been seen inside games.
#
# Figures:
#   - tick period: the mean interval between ticks of a game, and the lateness of each tick
#     against the 100 ms schedule from the start of its game (50th and 99th percentile, max);
#   - start-up: from launching the process to the end of the first paint (and from main);
#   - peak memory: the largest resident set size;
#   - input to paint: from xdotool pressing or releasing F during a game to the end of the
#     paint that shows it (and from the program receiving the key);
#   - closing: from Ctrl+X (the exit command, which closes the window as its close button
#     does) to the end of the process, and from main's return to it;
#   - beep latency: from MessageBeep to the tone's first loud samples at the null sink's
#     monitor, as the recorder sees them (so an upper bound), and each tone's length.
set -euo pipefail
cd "$(dirname "$0")/.."
# Xvfb, xdotool and the PulseAudio tools; the PulseAudio server only where it replaces nothing.
source scripts/setup.sh
radozu_setup measure
build=${1:-build/default}
radozu=$(realpath "$build/platform/qt/radozu")
make_sprites=$(realpath "$build/tools/make-sprites/make-sprites")
ticks_wanted=${TICKS:-600}
input_samples_wanted=${INPUT_SAMPLES:-40}

source scripts/session.sh
session_begin measure-desktop
die() { echo "measure-desktop: $*" >&2; exit 1; }

# ---------------------------------------------------------------- the tone detector
cat >"$work/onsets.c" <<'C'
/* Reads 16-bit mono samples at 48 kHz from stdin; prints "on <wall us>" when a tone starts
   after silence and "len <ms>" with its length (counted in samples) when it has ended. */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>
static long long now_us(void) {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return (long long)ts.tv_sec * 1000000LL + ts.tv_nsec / 1000;
}
int main(void) {
    short block[48];
    long long sample = 0, first = -1, last = -1;
    for (;;) {
        size_t got = 0;
        while (got < sizeof block) {
            ssize_t n = read(0, (char*)block + got, sizeof block - got);
            if (n <= 0) return 0;
            got += (size_t)n;
        }
        int loud = 0;
        for (int i = 0; i < 48; ++i)
            if (abs(block[i]) > 3000) {
                if (first < 0) { first = sample + i; printf("on %lld\n", now_us()); fflush(stdout); }
                last = sample + i;
                loud = 1;
            }
        sample += 48;
        if (!loud && first >= 0 && sample - last > 48 * 10) {
            printf("len %.1f\n", (last - first) / 48.0);
            fflush(stdout);
            first = last = -1;
        }
    }
}
C
cc -O2 -o "$work/onsets" "$work/onsets.c"

# ---------------------------------------------------------------- X server and sound server
session_xvfb || exit 1
sink=0
session_null_sink || sink=$?
[ "$sink" -ne 2 ] || die "no null sink"
if [ "$sink" -eq 0 ]; then
    parec -d measure.monitor --latency-msec=1 --format=s16le --rate=48000 --channels=1 --raw 2>/dev/null |
        "$work/onsets" >"$work/onsets.txt" &
    pids+=($!)
else
    echo "measure-desktop: no pulseaudio here; the beep is not measured"
    : >"$work/onsets.txt"
fi
# A fresh null sink works in long blocks until it has settled on the recorder's latency; a
# tone in that time comes out up to half a second late, which no real device does.
sleep 3

# ---------------------------------------------------------------- the program
mkdir -p "$work/play"
"$make_sprites" "$work/play/KELDOVAR.DIB" >/dev/null
trace="$work/trace.txt"
launched=$EPOCHREALTIME
(cd "$work/play" && RADOZU_TRACE="$trace" exec /usr/bin/time -f %M -o "$work/peak-kb.txt" \
    "$radozu" >"$work/stdout.txt" 2>&1) &
app=$!
pids+=($app)

source scripts/trace-log.sh
wait_for() { trace_wait "$@"; } # EVENT COUNT SECONDS
wait_for first-paint 1 30 || die "no first paint"
sleep 0.5

: >"$work/sent.txt"
inputs=0
games=0
while :; do
    in_game_ticks=$(awk '$3 == "box-close" && open { playing = 1 } $3 == "box-open" { open = ($4 ~ /^Ｇｅｔ/); if (!open) playing = 0 } $3 == "tick" && playing { n++ } END { print n + 0 }' "$trace")
    [ "$in_game_ticks" -ge "$ticks_wanted" ] && [ "$inputs" -ge "$input_samples_wanted" ] && break
    boxes=$(count_of box-open)
    xdotool key ctrl+a
    wait_for box-open $((boxes + 1)) 10 || die "no start prompt"
    xdotool key Return
    wait_for box-close $((boxes + 1)) 10 || die "the start prompt stayed"
    games=$((games + 1))
    # While inputs are wanted, F goes down and up during the game; otherwise nobody plays.
    while [ "$(count_of box-open)" -lt $((boxes + 2)) ]; do
        if [ "$inputs" -lt "$input_samples_wanted" ]; then
            sleep 0.15
            [ "$(count_of box-open)" -ge $((boxes + 2)) ] && break
            echo "$EPOCHREALTIME" >>"$work/sent.txt"
            if ((inputs % 2 == 0)); then xdotool keydown f; else xdotool keyup f; fi
            inputs=$((inputs + 1))
        else
            sleep 0.05
        fi
    done
    xdotool keyup f
    dialogs=$(count_of dialog-open)
    xdotool key Return
    wait_for box-close $((boxes + 2)) 10 || die "the verdict stayed"
    if wait_for dialog-open $((dialogs + 1)) 1; then
        xdotool key Escape
        wait_for dialog-close $((dialogs + 1)) 10 || die "the name dialog stayed"
    fi
done
# Closing: from Ctrl+X (the exit command, the same path as the close button) to the end of
# the process, and from main's return to it.
# The program's own peak so far (it runs as the child of /usr/bin/time), to tell a peak while
# playing from one while closing.
program_pid=$(ps --ppid "$app" -o pid= | head -n1 | tr -d ' ')
hwm_before_closing=$(awk '/^VmHWM/ { print $2 }' "/proc/$program_pid/status" 2>/dev/null || echo "?")
closing=$EPOCHREALTIME
xdotool key ctrl+x
wait "$app" || true
closed=$EPOCHREALTIME

# ---------------------------------------------------------------- the figures
percentiles() { # prints "p50 p99 max" of the numbers on stdin
    sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) { print "- - -"; exit }
        i50 = int(0.50 * (NR - 1)) + 1; i99 = int(0.99 * (NR - 1) + 0.999) ; if (i99 < 1) i99 = 1
        printf "%.2f %.2f %.2f\n", v[i50], v[i99], v[NR] }'
}

echo "radozu desktop figures ($(date -u +%Y-%m-%d), $(nproc) cores, Xvfb, PulseAudio null sink)"
echo "games played: $games"

# Ticks: per game, from the closing of its start prompt (when the timer starts).
awk '$3 == "box-open" { prompt = ($4 ~ /^Ｇｅｔ/); if (!prompt) playing = 0 }
     $3 == "box-close" && prompt { playing = 1; start = $1; k = 0; prev = 0; prompt = 0; next }
     $3 == "tick" && playing { k++; late = ($1 - (start + k * 100000)) / 1000.0; print "late", late
                               if (prev) print "interval", ($1 - prev) / 1000.0; prev = $1 }' \
    "$trace" >"$work/ticks.txt"
n_ticks=$(grep -c '^late' "$work/ticks.txt" || true)
[ "$n_ticks" -gt 1 ] || die "no ticks of a game were logged: nothing measured"
mean_interval=$(awk '$1 == "interval" { s += $2; n++ } END { printf "%.3f", s / n }' "$work/ticks.txt")
read -r late50 late99 latemax <<<"$(awk '$1 == "late" { print $2 }' "$work/ticks.txt" | percentiles)"
echo "ticks: $n_ticks in games; mean interval $mean_interval ms (timer 100 ms)"
echo "tick lateness against the schedule: p50 $late50 ms, p99 $late99 ms, max $latemax ms"

first_paint=$(awk '$3 == "first-paint" { print $2; exit }' "$trace")
main_start=$(awk '$3 == "start" { print $1; exit }' "$trace")
first_paint_mono=$(awk '$3 == "first-paint" { print $1; exit }' "$trace")
launched_us=${launched/./}
echo "start-up: launch to end of first paint $(( (first_paint - launched_us) / 1000 )) ms" \
     "(main to first paint $(( (first_paint_mono - main_start) / 1000 )) ms)"
# The steps of the start-up, where the program marks them: loading and linking before main,
# Qt's application object and the backend, the frame with its menus, the document, view and
# first paint, and the sound stream, which opens after that paint.
if grep -q ' qt-ready' "$trace"; then
    main_wall=$(awk '$3 == "start" { print $2; exit }' "$trace")
    awk -v launch="$(( launched_us - main_wall ))" '
        $3 == "start" { t0 = $1 } $3 == "qt-ready" { tq = $1 } $3 == "frame-created" && !tf { tf = $1 }
        $3 == "first-paint" { tp = $1 } $3 == "sound-ready" { ts = $1 }
        END { printf "start-up steps: before main %d ms, Qt and backend %.1f ms, frame and menus %.1f ms, document, view and first paint %.1f ms", -launch / 1000, (tq - t0) / 1000, (tf - tq) / 1000, (tp - tf) / 1000
              if (ts) printf "; sound stream ready %.1f ms after the first paint", (ts - tp) / 1000
              printf "\n" }' "$trace"
fi

exit_wall=$(awk '$3 == "exit" { print $2; exit }' "$trace")
closing_us=${closing/./}
closed_us=${closed/./}
echo "closing: Ctrl+X to the end of the process $(( (closed_us - closing_us) / 1000 )) ms" \
     "(main's return to the end of the process $(( (closed_us - exit_wall) / 1000 )) ms)"

# The largest resident set in KiB, as MiB and as millions of bytes (the goal's two readings).
peak_kib=$(tail -n1 "$work/peak-kb.txt")
awk -v k="$peak_kib" -v h="$hwm_before_closing" 'BEGIN { printf "peak memory: %.1f MiB resident (%d KiB, %.1f MB; %s KiB before closing)\n", k / 1024, k, k * 1024 / 1e6, h }' 

# Input: each F press or release to the end of the first paint after it (no tick between). A
# key event is matched with the latest xdotool call before it (within 100 ms, once each); the
# key-up after a game may land in a box instead and is not counted.
awk 'NR == FNR { sent[++ns] = $1 * 1000000; next }
     $3 == "input" && ($4 == 256 || $4 == 257) && $5 == 70 {
         while (k < ns && sent[k + 1] <= $2) k++
         if (k > 0 && k != taken && $2 - sent[k] < 100000) { taken = k; pending = 1; tin = $1; at = sent[k]; tick = 0 }
         next }
     $3 == "tick" && pending { tick = 1 }
     $3 == "paint-end" && pending { pending = 0; if (!tick) { print "recv", ($1 - tin) / 1000.0; print "sent", ($2 - at) / 1000.0 } }' \
    "$work/sent.txt" "$trace" >"$work/input.txt"
read -r in50 in99 inmax <<<"$(awk '$1 == "sent" { print $2 }' "$work/input.txt" | percentiles)"
read -r rc50 rc99 rcmax <<<"$(awk '$1 == "recv" { print $2 }' "$work/input.txt" | percentiles)"
echo "input to paint: $(grep -c '^sent' "$work/input.txt") key events; from xdotool: p50 $in50 ms," \
     "p99 $in99 ms, max $inmax ms; from the program's key event: p50 $rc50 ms, max $rcmax ms"

# Beeps: each MessageBeep to the first tone onset after it.
awk 'NR == FNR { if ($1 == "on") on[++n] = $2; else if ($1 == "len") len[++m] = $2; next }
     $3 == "beep" { t = $2; for (i = j + 1; i <= n; i++) if (on[i] >= t - 1000) break
                    if (i <= n && on[i] - t < 500000) { print "lat", (on[i] - t) / 1000.0; print "len", len[i]; j = i } else print "miss" }' \
    "$work/onsets.txt" "$trace" >"$work/beeps.txt"
beeps=$(count_of beep)
heard=$(grep -c '^lat' "$work/beeps.txt" || true)
read -r bl50 bl99 blmax <<<"$(awk '$1 == "lat" { print $2 }' "$work/beeps.txt" | percentiles)"
shortest=$(awk '$1 == "len" && $2 != "" { if (min == "" || $2 < min) min = $2 } END { print min }' "$work/beeps.txt")
if [ -z "${PULSE_SERVER##*no-sound-server}" ]; then
    echo "beeps: $beeps, not measured (no PulseAudio server of our own here)"
else
    echo "beeps: $heard of $beeps heard; latency to the sink's monitor p50 $bl50 ms, p99 $bl99 ms," \
         "max $blmax ms; shortest tone $shortest ms (80 ms sent)"
fi
