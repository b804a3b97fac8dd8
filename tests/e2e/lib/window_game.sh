# Sourced by the window tests: the game in its own window on a private virtual X display, in a
# temporary folder that goes when the test ends, with everything the test started.
#
#   $work                                 the test's folder; the game's output: $work/stdout, $work/stderr
#   require_tools TOOL...                 skips the test (77) when one of them is not installed
#   suppress_sdl_lifetime_leaks           the sanitizers' leak check, less what SDL keeps for good
#   start_window_game FOLDER COMMAND...   runs COMMAND in FOLDER in the background, without a sound
#                                         device; sets $game to its pid
#   await_game_window                     sets $window once the game's window shows (20 s at most)
#   fail MESSAGE...                       ends the test with 1, the game's messages and the last
#                                         screenshot ($work/shot.xwd) shown
#
# The test sets $manager to the pid of a window manager it starts, and game_stop_signal to the
# signal that ends a game still running at the end (TERM unless set: KILL for one that may hang).

: "${FIGGLEBERRY_BIN:?FIGGLEBERRY_BIN names the game binary}"
# The folder of the end-to-end tests.
window_tests=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$window_tests/lib/virtual_display.sh"

work=$(mktemp -d)
xvfb=
manager=
game=
game_stop_signal=TERM
# A process that has ended already must not stop the others being ended (set -e holds here too).
end_window_test() {
    [ -z "$game" ] || kill -s "$game_stop_signal" "$game" 2>/dev/null || true
    local helper
    for helper in "$manager" "$xvfb"; do
        [ -z "$helper" ] || kill "$helper" 2>/dev/null || true
    done
    wait 2>/dev/null
    rm -rf "$work"
}
trap end_window_test EXIT

fail() {
    echo "FAIL: $*" >&2
    if [ -s "$work/shot.xwd" ]; then
        local picture="${TMPDIR:-/tmp}/figgleberry-window-failure.png"
        python3 "$window_tests/window_screen.py" png "$work/shot.xwd" "$picture" &&
            echo "last screenshot: $picture" >&2
    fi
    [ -s "$work/stderr" ] && sed 's/^/game: /' "$work/stderr" >&2
    exit 1
}

require_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
    done
}

# Leaks are still checked under the sanitizers, except what SDL keeps for the process's life. The
# libraries under SDL's video driver (D-Bus, Mesa) have no frame pointers: only full stacks show
# that their allocations came through SDL.
suppress_sdl_lifetime_leaks() {
    export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$window_tests/../lsan_suppressions.txt:print_suppressions=0}"
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0"
}

start_window_game() {
    local folder=$1
    shift
    mkdir -p "$folder"
    (cd "$folder" && exec env SDL_AUDIODRIVER=dummy "$@" </dev/null >"$work/stdout" 2>"$work/stderr") &
    game=$!
}

await_game_window() {
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Figgleberry$' | head -n 1) ||
        fail "the window did not appear"
}
