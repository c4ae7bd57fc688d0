# shellcheck shell=bash
# Reading the timestamp log the programs write when RADOZU_TRACE names a file: one event a line,
# "<seconds> <milliseconds> <event> <details...>". Sourced by the end-to-end tests and the
# measuring scripts, which set $trace to the log being read.

# count_of EVENT: how many EVENT lines the log holds so far.
count_of() { awk -v e="$1" '$3 == e' "$trace" 2>/dev/null | wc -l; }

# last_details EVENT: the details of the last EVENT line.
last_details() { awk -v e="$1" '$3 == e { $1 = $2 = $3 = ""; sub(/^ +/, ""); line = $0 } END { print line }' "$trace"; }

# trace_wait EVENT COUNT SECONDS: waits until the log holds COUNT lines of EVENT; status 1 when
# they have not come within SECONDS of real time and 100 looks a second. On a busy machine each
# look takes longer: the wait then lasts as many looks as it would on an idle one, never fewer,
# and at least SECONDS on the clock.
trace_wait() {
    local deadline=$(( ${EPOCHREALTIME/./} + $3 * 1000000 )) looks=$(( $3 * 100 )) i
    for ((i = 0; ; ++i)); do
        [ "$(count_of "$1")" -ge "$2" ] && return 0
        [ "$i" -lt "$looks" ] || [ "${EPOCHREALTIME/./}" -lt "$deadline" ] || return 1
        sleep 0.01
    done
}

# trace_press KEY EVENT COUNT [SECONDS]: presses KEY (xdotool) until the log holds COUNT lines of
# EVENT, pressing once more after SECONDS (default 5) without them, three times at most; status 1
# when they never came. A box is logged as it is opened, a moment before it can take a key: on a
# busy machine a press right after the log line can come before the box and go nowhere. (A press
# that the box took, only slowly, can then reach what comes next: SECONDS is generous.)
trace_press() {
    local try
    for try in 1 2 3; do
        xdotool key "$1"
        trace_wait "$2" "$3" "${4:-5}" && return 0
    done
    return 1
}
