#!/usr/bin/env bash
# The X server going away while the game starts its window: killed at random moments from the
# first connection to the opening animation, the game must end with status 1 and a message, never
# by a signal.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/window_game.sh"
require_tools Xvfb

# An exit in the middle of start-up leaves SDL's allocations behind by nature; the leak check
# would only report those.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# The game left at the end may be one that went on without its display: KILL ends it whatever
# it is doing.
game_stop_signal=KILL
tries=20
for try in $(seq "$tries"); do
    rm -f "$work/display"
    start_virtual_display "$work" 1024x768x24 || fail "Xvfb did not start"
    # 0 to 400 ms: SDL's connection, the window's creation, its first frame, the opening.
    delay=$(printf '0.%03d' $((RANDOM % 400)))
    start_window_game "$work" "$FIGGLEBERRY_BIN" --window
    sleep "$delay"
    kill -9 "$xvfb"
    wait "$xvfb" 2>/dev/null || true
    xvfb=
    timeout 20 tail --pid="$game" -f /dev/null || fail "try $try: the game went on for 20 s without its display"
    status=0
    wait "$game" || status=$?
    game=
    [ "$status" -gt 128 ] && fail "try $try: killed by signal $((status - 128)) when the display went after ${delay} s"
    [ "$status" = 1 ] || fail "try $try: status $status when the display went after ${delay} s"
    [ -s "$work/stderr" ] || fail "try $try: status 1 without a message when the display went after ${delay} s"
done
echo "ok: $tries displays killed during start-up, each time status 1 with a message"
