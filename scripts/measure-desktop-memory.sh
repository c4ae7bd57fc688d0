#!/usr/bin/env bash
# Shows what the desktop program's resident memory is made of, in a real X server (Xvfb) with a
# PulseAudio null sink as scripts/measure-desktop.sh uses. It is a measuring script, not a test.
#
#   scripts/measure-desktop-memory.sh [build directory] [games]     (default: build/default, 2)
#
# At idle after the first paint (and the sound stream's opening): the peak and current resident
# set (VmHWM, VmRSS) and their kinds, the threads, how many shared objects are loaded, and each
# mapped file's resident and proportional share (Rss, Pss from /proc/PID/smaps). Then games are
# started with Ctrl+A and left to end, the verdict closed and the name dialog (when it comes)
# looked at and closed, with VmHWM and VmRSS at each step and what grew from one step to the
# next, mapping by mapping. TOP=<n> sets how many mappings are listed (default 30).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
radozu_setup measure
build=${1:-build/default}
games=${2:-2}
top=${TOP:-30}
radozu=$(realpath "$build/platform/qt/radozu")
make_sprites=$(realpath "$build/tools/make-sprites/make-sprites")

source scripts/session.sh
session_begin measure-desktop-memory
die() { echo "measure-desktop-memory: $*" >&2; exit 1; }

session_xvfb || exit 1
session_null_sink ||
    echo "measure-desktop-memory: no pulseaudio here; the program runs without a sound device"

mkdir -p "$work/play"
"$make_sprites" "$work/play/KELDOVAR.DIB" >/dev/null
trace="$work/trace.txt"
(cd "$work/play" && RADOZU_TRACE="$trace" exec "$radozu" >"$work/stdout.txt" 2>&1) &
app=$!
pids+=($app)
source scripts/trace-log.sh
trace_wait first-paint 1 30 || die "no first paint"
trace_wait sound-ready 1 10 || true
sleep 1

# mappings FILE: resident KiB per mapped file (anonymous memory as [anon], [heap], [stack]).
mappings() {
    awk '/^[0-9a-f]+-[0-9a-f]+ / { name = ($6 == "" ? "[anon]" : $6); next }
         /^Rss:/ { rss[name] += $2 } /^Pss:/ { pss[name] += $2 }
         END { for (n in rss) printf "%s %d %d\n", n, rss[n], pss[n] }' "/proc/$app/smaps" | sort >"$1"
}
memory() { awk '/^VmHWM|^VmRSS/ { printf "%s %s KiB  ", $1, $2 }' "/proc/$app/status"; echo; }

echo "radozu desktop memory ($(date -u +%Y-%m-%d), $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg), Xvfb, PulseAudio null sink)"
echo "idle after the first paint: $(memory)"
grep -E '^(RssAnon|RssFile|RssShmem):' "/proc/$app/status" | tr -s ' \t' ' ' | tr '\n' ' '
echo
echo "threads: $(cat /proc/$app/task/*/comm | tr '\n' ' ')"
echo "shared objects loaded: $(awk '$6 ~ /\.so/ { print $6 }' "/proc/$app/maps" | sort -u | wc -l)"
mappings "$work/idle"
echo "resident KiB, proportional KiB, mapping (the $top largest):"
sort -k2,2nr "$work/idle" | head -n "$top" | awk '{ printf "%7d %7d  %s\n", $2, $3, $1 }'

# growth BEFORE AFTER: what grew between two snapshots, mapping by mapping.
growth() {
    join -a1 -a2 -e0 -o 0,1.2,2.2 "$work/$1" "$work/$2" |
        awk '{ d = $3 - $2; if (d != 0) printf "    %+6d  %s\n", d, $1 }' | sort -k1,1nr | head -n 12
}
last=idle
step() { # NAME: prints the memory and what grew since the last step
    mappings "$work/$1"
    echo "$1: $(memory)"
    growth "$last" "$1"
    last=$1
}
for game in $(seq "$games"); do
    boxes=$(count_of box-open)
    xdotool key ctrl+a
    trace_wait box-open $((boxes + 1)) 10 || die "no start prompt"
    sleep 0.3
    step "game-$game-prompt"
    xdotool key Return
    trace_wait box-close $((boxes + 1)) 10 || die "the start prompt stayed"
    trace_wait box-open $((boxes + 2)) 60 || die "no verdict"
    sleep 0.3
    step "game-$game-verdict"
    dialogs=$(count_of dialog-open)
    xdotool key Return
    trace_wait box-close $((boxes + 2)) 10 || die "the verdict stayed"
    if trace_wait dialog-open $((dialogs + 1)) 1; then
        sleep 0.3
        step "game-$game-name-dialog"
        xdotool key Escape
        trace_wait dialog-close $((dialogs + 1)) 10 || die "the name dialog stayed"
    fi
    sleep 0.3
    step "game-$game-after"
done
