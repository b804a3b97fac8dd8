# Sourced by the sound tests and benchmarks: a PulseAudio server of their own with one null sink,
# as a desktop's would run but in a folder of its own. No system or user daemon is touched: the
# server reads no configuration, keeps its socket, runtime files and state under WORK_DIR, and
# only clients given its PULSE_SERVER find it. It runs as root too (PulseAudio only warns then).
#
#   start_private_pulseaudio WORK_DIR [SUSPEND_SECONDS]
#                                       starts it, exports PULSE_SERVER, sets $pulseaudio to its
#                                       pid and $pulse_monitor to the sink's monitor; non-zero when
#                                       it does not come up within 10 s. With SUSPEND_SECONDS the
#                                       sink sleeps after that long without a stream, as a
#                                       desktop's do (5 s there); a sleeping sink takes up to 2 s
#                                       to start a stream.
#   stop_private_pulseaudio             stops it
#   pulse_streams                       the playback streams open at the server, one a line;
#                                       non-zero when the server did not answer
#   pulse_no_stream                     true when the server answers that none is open

start_private_pulseaudio() {
    local work=$1 suspend=()
    [ -n "${2:-}" ] && suspend=(--load="module-suspend-on-idle timeout=$2")
    local root="$work/pulseaudio"
    mkdir -p "$root/runtime" "$root/home"
    chmod 700 "$root/runtime"
    # The null sink at the game's own rate.
    XDG_RUNTIME_DIR="$root/runtime" HOME="$root/home" PULSE_STATE_PATH="$root/state" \
        pulseaudio -n -F /dev/null --daemonize=no --system=no --use-pid-file=no --exit-idle-time=-1 \
        --disable-shm=no --log-target=stderr \
        --load="module-native-protocol-unix socket=$root/runtime/native auth-anonymous=1" \
        --load="module-null-sink sink_name=figgleberry_null rate=48000" "${suspend[@]}" \
        </dev/null >"$root/log" 2>&1 &
    pulseaudio=$!
    export PULSE_SERVER="unix:$root/runtime/native"
    pulse_monitor=figgleberry_null.monitor
    local _
    for _ in $(seq 200); do
        pactl info >/dev/null 2>&1 && return 0
        kill -0 "$pulseaudio" 2>/dev/null || break
        sleep 0.05
    done
    sed 's/^/pulseaudio: /' "$root/log" >&2
    return 1
}

stop_private_pulseaudio() {
    [ -n "${pulseaudio:-}" ] || return 0
    kill "$pulseaudio" 2>/dev/null
    wait "$pulseaudio" 2>/dev/null || true
    pulseaudio=
}

pulse_streams() { pactl list short sink-inputs 2>/dev/null; }
# A server too busy to answer in time is not one without streams.
pulse_no_stream() {
    local streams
    streams=$(pulse_streams) && [ -z "$streams" ]
}
