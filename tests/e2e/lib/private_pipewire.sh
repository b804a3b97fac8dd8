# Sourced by the sound benchmarks: a PipeWire server of their own as a desktop runs it (pipewire,
# the WirePlumber session manager and pipewire-pulse, with Debian's own configuration), with one
# null sink and no device, in a folder of its own. No system or user daemon is touched: the three
# processes read their configuration from a copy under WORK_DIR, keep their sockets, runtime files
# and state there, reach no D-Bus (so no real-time kit and no desktop portal), and only clients
# given its PIPEWIRE_RUNTIME_DIR or PULSE_SERVER find it. WirePlumber looks for no sound card,
# camera or Bluetooth device: the server owns nothing of the machine's.
#
#   start_private_pipewire WORK_DIR     starts it, exports PIPEWIRE_RUNTIME_DIR (native clients)
#                                       and PULSE_SERVER (PulseAudio clients, through
#                                       pipewire-pulse), sets $pipewire_pids to the three pids
#                                       (pipewire, wireplumber, pipewire-pulse) and $pipewire_monitor
#                                       to the sink's monitor; non-zero when it is not ready within
#                                       10 s. The sink sleeps after 5 s without a stream, as
#                                       WirePlumber lets every node on a desktop.
#   stop_private_pipewire               stops it
#   pipewire_streams                    the playback streams open at the server, one a line: id,
#                                       the client's API (pipewire-pulse for PulseAudio's clients,
#                                       else the native one) and the application's name

pipewire_installed() { command -v pipewire >/dev/null && command -v wireplumber >/dev/null && command -v pactl >/dev/null; }

start_private_pipewire() {
    local root="$1/pipewire"
    mkdir -p "$root/runtime" "$root/home" "$root/state" "$root/pipewire.conf.d" \
        "$root/wireplumber/main.lua.d" "$root/wireplumber/bluetooth.lua.d"
    chmod 700 "$root/runtime"
    # Each of these folders is the only place its program looks, so the copies stand in for
    # Debian's files and nothing of /etc or the user's own configuration comes in.
    cp /usr/share/pipewire/pipewire.conf /usr/share/pipewire/pipewire-pulse.conf /usr/share/pipewire/client.conf "$root/"
    # WirePlumber 0.4's layout (Debian 12's): the settings below are written for it, and a later
    # WirePlumber that ignored them would take the machine's sound cards.
    if ! [ -f /usr/share/wireplumber/wireplumber.conf ] || ! [ -d /usr/share/wireplumber/main.lua.d ]; then
        echo "private_pipewire.sh: WirePlumber's configuration is not 0.4's; the server is not started" >&2
        return 1
    fi
    cp -r /usr/share/wireplumber/*.conf /usr/share/wireplumber/*.lua.d "$root/wireplumber/"
    # The null sink at the game's own rate.
    cat >"$root/pipewire.conf.d/figgleberry-null-sink.conf" <<'EOF'
context.objects = [
    { factory = adapter
        args = {
            factory.name     = support.null-audio-sink
            node.name        = figgleberry_null
            node.description = "Figgleberry null sink"
            media.class      = Audio/Sink
            audio.rate       = 48000
            audio.position   = [ FL FR ]
        }
    }
]
EOF
    # Sorted after Debian's settings and before they take effect: no device of the machine, and
    # no permission store (the portal's, on the session bus we keep away from).
    cat >"$root/wireplumber/main.lua.d/51-figgleberry-no-devices.lua" <<'EOF'
alsa_monitor.enabled = false
v4l2_monitor.enabled = false
libcamera_monitor.enabled = false
default_access.properties["enable-flatpak-portal"] = false
EOF
    echo 'bluez_monitor.enabled = false' >"$root/wireplumber/bluetooth.lua.d/51-figgleberry-no-bluetooth.lua"
    local server_env=(env -u DISPLAY -u WAYLAND_DISPLAY -u PULSE_SERVER -u PIPEWIRE_REMOTE -u PIPEWIRE_RUNTIME_DIR
                      HOME="$root/home" XDG_RUNTIME_DIR="$root/runtime" XDG_CONFIG_HOME="$root/home/.config"
                      XDG_STATE_HOME="$root/state" XDG_DATA_HOME="$root/home/.local/share"
                      PIPEWIRE_CONFIG_DIR="$root" WIREPLUMBER_CONFIG_DIR="$root/wireplumber"
                      DBUS_SESSION_BUS_ADDRESS="unix:path=$root/runtime/no-session-bus"
                      DBUS_SYSTEM_BUS_ADDRESS="unix:path=$root/runtime/no-system-bus")
    export PIPEWIRE_RUNTIME_DIR="$root/runtime"
    export PULSE_SERVER="unix:$root/runtime/pulse/native"
    pipewire_monitor=figgleberry_null.monitor
    "${server_env[@]}" pipewire </dev/null >"$root/pipewire.log" 2>&1 &
    pipewire_pids=$!
    local _
    for _ in $(seq 100); do
        [ -S "$root/runtime/pipewire-0" ] && break
        sleep 0.05
    done
    "${server_env[@]}" wireplumber </dev/null >"$root/wireplumber.log" 2>&1 &
    pipewire_pids+=" $!"
    "${server_env[@]}" pipewire -c pipewire-pulse.conf </dev/null >"$root/pipewire-pulse.log" 2>&1 &
    pipewire_pids+=" $!"
    # Ready once WirePlumber has made the null sink the default that new streams are linked to.
    local pid
    for _ in $(seq 200); do
        pactl info 2>/dev/null | grep -qx 'Default Sink: figgleberry_null' &&
            pw-metadata 0 default.audio.sink 2>/dev/null | grep -q figgleberry_null && return 0
        for pid in $pipewire_pids; do
            kill -0 "$pid" 2>/dev/null || break 2
        done
        sleep 0.05
    done
    local log
    for log in pipewire wireplumber pipewire-pulse; do
        sed "s/^/$log: /" "$root/$log.log" >&2
    done
    return 1
}

stop_private_pipewire() {
    [ -n "${pipewire_pids:-}" ] || return 0
    local pid
    # Clients first, the server last.
    for pid in $(printf '%s\n' $pipewire_pids | tac); do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null || true
    done
    pipewire_pids=
}

pipewire_streams() {
    # pipewire-pulse lists the native streams too, and its listing is one document (pw-dump, which
    # goes on printing while objects change, may give two).
    pactl -f json list sink-inputs 2>/dev/null | python3 -c '
import json, sys
for stream in json.load(sys.stdin):
    props = stream["properties"]
    print(stream["index"], props.get("client.api", "pipewire"), props.get("application.name", ""))'
}
