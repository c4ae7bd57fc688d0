# shellcheck shell=bash
# The session the end-to-end tests and the measuring scripts run the programs in: a folder of
# their own, an X server, a sound server, a Wine prefix, screenshots, and the programs started
# there; everything started here is ended when the script exits. Sourced (never run) by
# tests/e2e/run-e2e.sh, tests/win32/run-e2e.sh, scripts/test-windows.sh, scripts/test-package.sh
# and the measuring scripts:
#
#   source scripts/session.sh
#   session_need NAME TOOL...      status 77 (ctest's "skipped") naming the first TOOL missing
#   session_begin NAME [FOLDER]    the folder $work (a new temporary one, or FOLDER emptied and
#                                  kept), the array pids of processes to end; cleaned up on exit
#   session_xvfb [OPTIONS...]      a fresh Xvfb; exports DISPLAY and XDG_RUNTIME_DIR
#   session_null_sink              a PulseAudio server with a null sink "measure"; PULSE_SERVER
#   session_wine_env               WINEPREFIX (the session's own unless it names one) and
#                                  scripts/wine-env.sh; session_wine also starts the server
#   session_shot NAME [FOLDER]     a screenshot of the whole screen as FOLDER/NAME.png
#   session_grab / session_png     the same in two steps: the grab alone is quick, for a check
#                                  that must act before the game's next deadline
#   session_launch DIR COMMAND...  starts a program in DIR with RADOZU_TRACE=DIR/trace.txt; one
#                                  that never starts is started once more, and that is said
#   session_wait SECONDS COMMAND... runs COMMAND until it succeeds, for SECONDS of real time
#
# Sourcing it changes none of the caller's shell options (errexit, nounset, pipefail...): the
# functions check their own steps and return a status, and a script decides what fails.

session_scripts=$(dirname "$(realpath "${BASH_SOURCE[0]}")")

# session_need NAME TOOL...: says which TOOL is not installed and returns 77, the status ctest
# counts as a skipped test; 0 when all are there.
session_need() {
    local name=$1 tool
    shift
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "$name: $tool is not installed; skipping"
            return 77
        fi
    done
}

# session_begin NAME [FOLDER]: $work and $pids, and the exit trap that ends the session. Without
# FOLDER the scratch folder goes at the end unless KEEP is set (then it is named).
session_begin() {
    session_name=$1
    session_kept=""
    if [ -n "${2:-}" ]; then
        rm -rf "$2" && mkdir -p "$2" || return 1
        work=$(realpath "$2")
        session_kept=1
    else
        work=$(mktemp -d "${TMPDIR:-/tmp}/radozu-$1.XXXXXX") || return 1
    fi
    pids=()
    session_exit_hooks=()
    session_own_prefix=""
    session_displays=0
    trap session_end EXIT
}

# session_at_exit COMMAND: run when the session ends, before its processes are ended.
session_at_exit() { session_exit_hooks+=("$1"); }

# session_end: the exit trap. The Wine server of the session's own prefix goes first, then the
# processes in the reverse order of their start (programs before the servers they use).
session_end() {
    local status=$? hook i
    for hook in "${session_exit_hooks[@]}"; do eval "$hook" || true; done
    # The Wine server first (it ends every program of its prefix), while its display still runs.
    [ -n "$session_own_prefix" ] && radozu_wine_stop
    for ((i = ${#pids[@]} - 1; i >= 0; --i)); do kill "${pids[i]}" 2>/dev/null || true; done
    for ((i = ${#pids[@]} - 1; i >= 0; --i)); do wait "${pids[i]}" 2>/dev/null || true; done
    [ -n "$session_own_prefix" ] && rm -rf "$WINEPREFIX" "$WINEPREFIX.lock" "$WINEPREFIX.server"
    if [ -z "$session_kept" ]; then
        if [ -n "${KEEP:-}" ]; then echo "$session_name: logs kept in $work"; else rm -rf "$work"; fi
    fi
    return "$status"
}

# session_wait SECONDS COMMAND...: status 0 as soon as COMMAND succeeds, 1 when it has not within
# SECONDS of real time. The deadline is the clock's, not a count of tries: on a busy machine each
# try takes longer, and the wait must not end sooner for it.
session_wait() {
    local seconds=$1 deadline now
    shift
    deadline=$(( ${EPOCHREALTIME/./} + seconds * 1000000 ))
    while :; do
        "$@" && return 0
        now=${EPOCHREALTIME/./}
        [ "$now" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# session_xvfb [OPTIONS...]: a fresh X server of the session's own (its number chosen by the
# server itself, so sessions side by side never meet), 800 x 600 at 24 bits unless session_screen
# says otherwise (WxHxD).
session_xvfb() {
    local n=$((++session_displays))
    local number="$work/display-$n.txt"
    : >"$number"
    Xvfb -displayfd 3 -screen 0 "${session_screen:-800x600x24}" -nolisten tcp "$@" 3>"$number" 2>"$work/xvfb-$n.log" &
    pids+=($!)
    if ! session_wait 60 test -s "$number"; then
        echo "$session_name: Xvfb did not start: $(tail -n 3 "$work/xvfb-$n.log")" >&2
        return 1
    fi
    export DISPLAY=":$(head -n1 "$number")"
    export XDG_RUNTIME_DIR="$work/run"
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
}

# session_null_sink: a PulseAudio server of its own whose default sink is a null sink named
# "measure", exported as PULSE_SERVER. Status 1 where pulseaudio is not installed (a desktop
# whose sound server is PipeWire's, which is not touched): PULSE_SERVER then names no server
# and the program runs without a sound device.
session_null_sink() {
    if ! command -v pulseaudio >/dev/null; then
        export PULSE_SERVER="unix:$work/no-sound-server"
        return 1
    fi
    export PULSE_SERVER="unix:$work/pulse.socket"
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --log-level=error \
        -L "module-native-protocol-unix socket=$work/pulse.socket auth-anonymous=1" \
        -L "module-null-sink sink_name=measure rate=48000" >"$work/pulse.log" 2>&1 &
    pids+=($!)
    if ! session_wait 30 eval 'pactl info >/dev/null 2>&1'; then
        echo "$session_name: pulseaudio did not start: $(tail -n 3 "$work/pulse.log")" >&2
        return 2
    fi
    pactl set-default-sink measure
}

# session_wine_env: the Wine settings of scripts/wine-env.sh, with a throw-away prefix in the
# session's folder unless WINEPREFIX already names one (whose server then outlives the session).
# Start the server with DISPLAY set: its desktop shows the programs' windows on that display.
session_wine_env() {
    if [ -z "${WINEPREFIX:-}" ]; then
        export WINEPREFIX="$work/wine-prefix"
        session_own_prefix=1
    fi
    source "$session_scripts/wine-env.sh"
}
# session_wine: the same, and the prefix made and its server started (about 20 s the first time).
session_wine() {
    session_wine_env && radozu_wine_warm
}

# session_grab NAME [FOLDER]: the whole screen as FOLDER/NAME.xwd (default $work), in a few
# milliseconds (xwd writes the server's pixels as they are; the PNG is made by session_png).
session_grab() {
    local folder=${2:-$work}
    if command -v xwd >/dev/null; then
        xwd -root -silent -out "$folder/$1.xwd"
    else
        import -window root "$folder/$1.png"
    fi
}
# session_png NAME [FOLDER]: FOLDER/NAME.png from the grab of that name.
session_png() {
    local folder=${2:-$work}
    [ -f "$folder/$1.xwd" ] || return 0 # grabbed as a PNG already
    convert "xwd:$folder/$1.xwd" "$folder/$1.png" && rm -f "$folder/$1.xwd"
}
# session_shot NAME [FOLDER]: the whole screen as FOLDER/NAME.png.
session_shot() {
    session_grab "$@" && session_png "$@"
}

# session_launch DIR COMMAND...: starts COMMAND in DIR (standard output and error in DIR, its
# timestamp log in DIR/trace.txt, named in $trace), its process id in $app and in pids. A
# program logs "start" first thing in main. One that ends without a word (no log, no output), or
# has logged nothing within RADOZU_START_SECONDS (default 120) of real time, never started (Wine
# can fail that way while its server is busy): it is started once more, and this is said on
# standard error. Status 1 when the second start fails too.
session_launch() {
    local dir=$1 try
    shift
    trace="$dir/trace.txt"
    for try in 1 2; do
        rm -f "$trace"
        (cd "$dir" && RADOZU_TRACE="$trace" exec "$@" >"$dir/stdout.txt" 2>"$dir/stderr.txt") &
        app=$!
        pids+=($app)
        session_wait "${RADOZU_START_SECONDS:-120}" session_start_known
        if [ -s "$trace" ] || [ -s "$dir/stdout.txt" ] || [ -s "$dir/stderr.txt" ]; then
            return 0 # it started (and may have failed in its own way, which the test judges)
        fi
        if kill -0 "$app" 2>/dev/null; then
            kill "$app" 2>/dev/null || true
            echo "$session_name: $(basename "$1") logged nothing in ${RADOZU_START_SECONDS:-120} s (start $try)" >&2
        else
            local code=0
            wait "$app" 2>/dev/null || code=$?
            echo "$session_name: $(basename "$1") ended with $code without a word (start $try)" >&2
        fi
        wait "$app" 2>/dev/null || true
        [ "$try" -eq 1 ] && echo "$session_name: it never started; starting it once more" >&2
    done
    return 1
}
# Status 0 once the program has logged its start, or has ended.
session_start_known() {
    awk '$3 == "start" { found = 1; exit } END { exit !found }' "$trace" 2>/dev/null ||
        ! kill -0 "$app" 2>/dev/null
}
