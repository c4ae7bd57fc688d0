# The scratch folder, the X server and the sound server the measuring scripts run the desktop
# program in. Sourced at the start; begin_session comes first.

# begin_session NAME: a scratch folder in $work and the array pids of processes to end, both
# cleaned up on exit (the folder kept, and named, when KEEP is set).
begin_session() {
    session_name=$1
    work=$(mktemp -d)
    pids=()
    trap end_session EXIT
}
end_session() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    if [ -n "${KEEP:-}" ]; then echo "$session_name: logs kept in $work"; else rm -rf "$work"; fi
}

# start_xvfb: a fresh Xvfb of its own; exports DISPLAY and XDG_RUNTIME_DIR.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display.txt" 2>/dev/null &
    pids+=($!)
    for _ in $(seq 100); do [ -s "$work/display.txt" ] && break; sleep 0.05; done
    export DISPLAY=":$(head -n1 "$work/display.txt")"
    export XDG_RUNTIME_DIR="$work/run"
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
}

# start_null_sink: a PulseAudio server of its own whose default sink is a null sink named
# "measure", exported as PULSE_SERVER. Status 1 where pulseaudio is not installed (a desktop
# whose sound server is PipeWire's, which is not touched): PULSE_SERVER then names no server
# and the program runs without a sound device.
start_null_sink() {
    if ! command -v pulseaudio >/dev/null; then
        export PULSE_SERVER="unix:$work/no-sound-server"
        return 1
    fi
    export PULSE_SERVER="unix:$work/pulse.socket"
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --log-level=error \
        -L "module-native-protocol-unix socket=$work/pulse.socket auth-anonymous=1" \
        -L "module-null-sink sink_name=measure rate=48000" >"$work/pulse.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done
    pactl info >/dev/null 2>&1 || { echo "pulseaudio did not start" >&2; exit 1; }
    pactl set-default-sink measure
}
