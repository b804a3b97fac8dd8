#!/usr/bin/env bash
# Full screen as a family's desktop does it: under a window manager on a virtual display, F11 makes
# the game's window cover the whole screen and F11 again gives the window back at its place and
# size; Alt+Enter does the same. The window cannot be made smaller than one whole zoom step.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
: "${FIGGLEBERRY_BIN:?FIGGLEBERRY_BIN names the game binary}"
for tool in Xvfb xdotool openbox; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$here/../lsan_suppressions.txt:print_suppressions=0}"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0"

work=$(mktemp -d)
xvfb=
manager=
game=
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null
    [ -n "$manager" ] && kill "$manager" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    [ -s "$work/stderr" ] && sed 's/^/game: /' "$work/stderr" >&2
    exit 1
}

source "$here/lib/virtual_display.sh"
start_virtual_display "$work" 1600x1000x24 || fail "Xvfb did not start"
# Full screen is the window manager's to grant; a bare X server has none.
HOME=$work openbox >/dev/null 2>&1 &
manager=$!
# The manager is up once it answers for the desktops (EWMH); only then does it take new windows.
for _ in $(seq 100); do xdotool get_desktop >/dev/null 2>&1 && break; sleep 0.05; done
xdotool get_desktop >/dev/null 2>&1 || fail "the window manager did not start"

(cd "$work" && exec env SDL_AUDIODRIVER=dummy "$FIGGLEBERRY_BIN" --window </dev/null >/dev/null 2>"$work/stderr") &
game=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Figgleberry$' | head -n 1) ||
    fail "the window did not appear"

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
