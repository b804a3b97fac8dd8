#!/usr/bin/env bash
# Full screen as a family's desktop does it: under a window manager on a virtual display, F11 makes
# the game's window cover the whole screen and F11 again gives the window back at its place and
# size; Alt+Enter does the same. The window cannot be made smaller than one whole zoom step.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/window_game.sh"
require_tools Xvfb xdotool openbox
suppress_sdl_lifetime_leaks
start_virtual_display "$work" 1600x1000x24 || fail "Xvfb did not start"
# Full screen is the window manager's to grant; a bare X server has none.
HOME=$work openbox >/dev/null 2>&1 &
manager=$!
# The manager is up once it answers for the desktops (EWMH); only then does it take new windows.
for _ in $(seq 100); do xdotool get_desktop >/dev/null 2>&1 && break; sleep 0.05; done
xdotool get_desktop >/dev/null 2>&1 || fail "the window manager did not start"

start_window_game "$work" "$FIGGLEBERRY_BIN" --window
await_game_window

# "X,Y WIDTHxHEIGHT" of the window as the window manager placed it.
placement() {
    xdotool getwindowgeometry "$window" | awk '/Position/ {split($2, p, ","); x = p[1]; y = p[2]}
                                             /Geometry/ {size = $2} END {print x "," y " " size}'
}
# Waits up to 5 s for the window to take `expected` ("X,Y WIDTHxHEIGHT" or just "WIDTHxHEIGHT").
await_placement() {
    local expected=$1 seen
    for _ in $(seq 50); do
        seen=$(placement)
        case "$seen" in *"$expected") return 0 ;; esac
        sleep 0.1
    done
    fail "the window is at '$seen', not '$expected'"
}

xdotool windowactivate --sync "$window"
windowed=$(placement)
case "$windowed" in *1600x1000) fail "the window started as large as the screen: $windowed" ;; esac

for keys in F11 alt+Return; do
    xdotool key --window "$window" "$keys"
    await_placement "0,0 1600x1000"
    xdotool key --window "$window" "$keys"
    await_placement "$windowed"
    echo "ok: $keys fills the screen and gives the window back at $windowed"
done

xdotool windowsize "$window" 320 200
await_placement "640x400"
echo "ok: the window keeps one whole zoom step, 640x400, when made smaller"
