#!/usr/bin/env bash
# The X server going away while the game starts its window: killed at random moments from the
# first connection to the opening animation, the game must end with status 1 and a message, never
# by a signal.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
: "${FIGGLEBERRY_BIN:?FIGGLEBERRY_BIN names the game binary}"
command -v Xvfb >/dev/null 2>&1 || { echo "skipped: Xvfb is not installed"; exit 77; }

# An exit in the middle of start-up leaves SDL's allocations behind by nature; the leak check
# would only report those.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

work=$(mktemp -d)
xvfb=
game=
cleanup() {
    [ -n "$game" ] && kill -9 "$game" 2>/dev/null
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
tries=20
for try in $(seq "$tries"); do
    rm -f "$work/display"
    start_virtual_display "$work" 1024x768x24 || fail "Xvfb did not start"
    # 0 to 400 ms: SDL's connection, the window's creation, its first frame, the opening.
    delay=$(printf '0.%03d' $((RANDOM % 400)))
    (cd "$work" && exec env SDL_AUDIODRIVER=dummy "$FIGGLEBERRY_BIN" --window </dev/null >/dev/null 2>"$work/stderr") &
    game=$!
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
