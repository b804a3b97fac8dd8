#!/usr/bin/env bash
# The game in its own window on a private virtual X display. Screenshots are read cell by cell
# against the font's glyphs and the VGA palette: the frame, the greeting, the typed name and the
# main menu at their places, at the default zoom and again after the window was resized. Esc at the
# menu ends the game with status 0, and so does closing the window; a termination signal ends it
# with 128 and the signal's number. A text screen needs no GPU stack: no GL library is mapped into
# the game.
# Started with no terminal and no choice, the game opens the window and works in the home folder;
# without its font it says what to install; with no display to open it on it says so and ends.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/window_game.sh"
require_tools Xvfb xdotool xwd python3
suppress_sdl_lifetime_leaks
start_virtual_display "$work" || fail "Xvfb did not start"

window=
start_game() {
    start_window_game "$@"
    await_game_window
    xdotool windowfocus "$window"
}

# shows ROW COLUMN FOREGROUND BACKGROUND TEXT: the window shows TEXT there, within 20 seconds.
shows() {
    local attempt
    for attempt in $(seq 100); do
        xwd -id "$window" -silent >"$work/shot.xwd" 2>/dev/null &&
            python3 "$here/window_screen.py" find "$work/shot.xwd" "$@" 2>"$work/mismatch" && return 0
        sleep 0.2
    done
    fail "not on screen: $* ($(cat "$work/mismatch"))"
}

# Sets `status` to the game's exit status once it has ended.
wait_exit() {
    timeout 20 tail --pid="$game" -f /dev/null || fail "the game did not end"
    status=0
    wait "$game" || status=$?
    game=
}

# A session: the greeting, a name, the menu, Esc.
start_game "$work/session" "$FIGGLEBERRY_BIN" --window
shows 1 1 6 0 '▓▓▓▓'
shows 21 37 6 0 '▓▓▓▓'
shows 2 2 2 0 '█'
shows 19 3 8 2 '<Esc> to Exit'
shows 4 4 10 2 'HI!'
shows 15 4 15 2 'What is your first name?'
if grep -E 'libGL|libEGL|libLLVM|/dri/|_dri\.so' "/proc/$game/maps" >"$work/gl"; then
    fail "the window loaded a GPU stack: $(awk '{print $6}' "$work/gl" | sort -u | tr '\n' ' ')"
fi
echo "ok: no GL library mapped"
xdotool type --delay 40 'Jo'
shows 15 29 15 2 'Jo'
# The screen is 1600x1000: the window opened at twice the frame's size, the largest that fits.
[ "$(python3 "$here/window_screen.py" placement "$work/shot.xwd")" = "2 0 0" ] || fail "not opened at zoom 2"
# Made a little larger than the frame, it shows the frame at zoom 1 between black bars.
xdotool windowsize "$window" 700 450
sleep 0.5
xdotool key Return
shows 17 4 10 2 'Jo,'
shows 17 11 15 2 'what would you like to do?'
shows 4 4 14 2 'A'
shows 4 5 15 2 'ddition'
shows 7 4 14 2 'D'
shows 7 5 15 2 'ivision'
shows 12 4 11 2 'E'
shows 12 5 15 2 'mpty Your File'
[ "$(python3 "$here/window_screen.py" placement "$work/shot.xwd")" = "1 30 25" ] ||
    fail "the resized window does not centre the frame at zoom 1"
# Shift alone is a key press that types nothing: the menu field stays empty.
xdotool key shift
xdotool key Escape
for _ in $(seq 40); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.25
    xdotool key space 2>/dev/null || true  # the credits wait for a key
done
wait_exit
[ "$status" = 0 ] || fail "Esc ended the game with status $status"
echo "ok: greeting, name and menu in the window; Esc ends with status 0"

# Closing the window, as a desktop's close button asks, at the greeting.
start_game "$work/close" "$FIGGLEBERRY_BIN" --window
shows 15 4 15 2 'What is your first name?'
python3 "$here/window_screen.py" close "$window"
wait_exit
[ "$status" = 0 ] || fail "closing the window ended the game with status $status"
[ -s "$work/stderr" ] && fail "closing the window left a message"
echo "ok: closing the window ends with status 0"

# The desktop launcher's way: no terminal, no choice, the home folder for the user files.
mkdir -p "$work/home"
HOME="$work/home" start_game "$work/launcher" "$FIGGLEBERRY_BIN"
shows 15 4 15 2 'What is your first name?'
[ "$(readlink "/proc/$game/cwd")" = "$work/home" ] || fail "the game does not work in the home folder"
# The information screen says so.
xdotool type --delay 40 'Jo'
xdotool key Return
shows 17 11 15 2 'what would you like to do?'
xdotool type 'i'
xdotool key Return
shows 14 3 15 2 'Missed problems go to a file named'
shows 15 3 15 2 'after the child, in your home folder.'
kill -TERM "$game"
wait_exit
[ "$status" = 143 ] || fail "SIGTERM ended the windowed game with status $status"
echo "ok: started with no terminal, the game opens its window in the home folder and says so"

# The termination signals end the windowed game with 128 and the signal's number, as in a terminal.
endings=("TERM 143" "HUP 129" "INT 130" "QUIT 131")
for ending in "${endings[@]}"; do
    read -r signal expected <<<"$ending"
    start_game "$work/signal" "$FIGGLEBERRY_BIN" --window
    shows 1 1 6 0 '▓▓▓▓'
    kill -s "$signal" "$game"
    wait_exit
    [ "$status" = "$expected" ] || fail "SIG$signal ended the windowed game with status $status, not $expected"
    echo "ok: SIG$signal ends the windowed game with status $status"
done

# No font: a clear message, no crash. The font is always looked for where Debian puts it too, so
# it is hidden there in a private mount namespace.
# On this desktop a window tells it too, until it is closed.
if [ "$(id -u)" = 0 ] && unshare -m true 2>/dev/null; then
    start_window_game "$work/nofont" env XDG_DATA_DIRS=/nonexistent unshare -m sh -c '
        for folder in /usr/share/unifont /usr/local/share/unifont; do
            [ ! -d "$folder" ] || mount -t tmpfs none "$folder"
        done
        exec "$0" --window' "$FIGGLEBERRY_BIN"
    box=$(timeout 20 xdotool search --sync --onlyvisible --name '^Figgleberry cannot start$' | head -n 1) ||
        fail "without its font no window tells that the game cannot start"
    python3 "$here/window_screen.py" close "$box"
    wait_exit
    [ "$status" = 1 ] || fail "without its font the game ended with status $status"
    grep -q 'apt-get install unifont' "$work/stderr" || fail "without its font the game does not say what to install"
    echo "ok: without the font the game names the package"
else
    echo "skipped: hiding the font needs root and a private mount namespace"
fi

# No display: a message naming DISPLAY and status 1, never a window that nobody sees. The dead
# display is one with no server socket: the next number up may be another test's virtual display.
dead_display=500
while [ -e "/tmp/.X11-unix/X$dead_display" ] || [ -e "/tmp/.X$dead_display-lock" ]; do
    dead_display=$((dead_display + 1))
done
for display in unset ":$dead_display"; do
    status=0
    if [ "$display" = unset ]; then
        (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$FIGGLEBERRY_BIN" --window \
            </dev/null >/dev/null 2>"$work/stderr") || status=$?
    else
        (cd "$work" && DISPLAY=$display timeout 20 "$FIGGLEBERRY_BIN" --window </dev/null >/dev/null 2>"$work/stderr") ||
            status=$?
    fi
    [ "$status" = 1 ] || fail "with DISPLAY $display the game ended with status $status"
    grep -q 'figgleberry: cannot open a window: .*DISPLAY' "$work/stderr" || fail "with DISPLAY $display no message names DISPLAY"
done
echo "ok: with no display, or one that does not answer, a message names DISPLAY and the game ends with 1"
