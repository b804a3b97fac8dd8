#!/usr/bin/env bash
# A long printout of missed problems does not hold the game: Ctrl-C, a termination signal, the
# terminal's hang-up and closing the game's window end it within half a second at any point of the
# printout, and nothing of the unfinished printout comes out.
set -euo pipefail
source "$(dirname "$0")/lib/tmux_session.sh"
source "$(dirname "$0")/lib/print_scheduler.sh"

fb_start_scheduler keep
trap 'fb_cleanup; exec 8>&-; wait' EXIT

for i in $(seq 100000); do printf ' %d + %d =\r\n' $((i % 10)) $((i % 7)); done >"$FB_PLAY/Big.DAT"

# The scheduler writes a request it is receiving to a numbered file of its spool folder.
receiving_a_job() { find "$FB_SPOOL" -maxdepth 1 -type f -name '[0-9]*' | grep -q .; }

# A game whose shell went with the terminal is reaped by whoever adopts it: ended is dead or a zombie.
gone() {
    local state
    state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null) || return 0
    [ "$state" = Z ] || [ -z "$state" ]
}

tests=$(cd "$(dirname "$0")" && pwd)
window_ways=
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v xwd >/dev/null; then
    source "$tests/lib/virtual_display.sh"
    start_virtual_display "$FB_DIR" || fb_fail "Xvfb did not start"
    trap 'fb_cleanup; kill "$xvfb" 2>/dev/null; exec 8>&-; wait' EXIT
    export SDL_AUDIODRIVER=dummy
    window_ways=window-close
else
    echo "no virtual display: closing the window is not tried" >&2
fi

# shows ROW COLUMN FOREGROUND BACKGROUND TEXT: the window shows TEXT there, within 20 seconds.
shows() {
    local attempt
    for attempt in $(seq 100); do
        xwd -id "$window" -silent >"$FB_DIR/shot.xwd" 2>/dev/null &&
            python3 "$tests/window_screen.py" find "$FB_DIR/shot.xwd" "$@" 2>/dev/null && return 0
        sleep 0.2
    done
    fb_fail "the window does not show: $*"
}

start_missed_list_in_terminal() {
    fb_start_at_menu Big 20 20
    fb_type "p"
    fb_keys Enter
    fb_game_at "Print 25 Problems" 4 4
    fb_type "p"
    fb_keys Enter
}

start_missed_list_in_window() {
    fb_start 80 25 --window
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Figgleberry$' | head -n 1) ||
        fb_fail "the window did not appear"
    xdotool windowfocus "$window"
    shows 15 4 15 2 'What is your first name?'
    xdotool type --delay 40 'Big'
    xdotool key Return
    shows 17 11 15 2 'what would you like to do?'
    for _ in 1 2; do
        xdotool type 'p'
        xdotool key Return
        sleep 0.5
    done
}

for way in ctrl-c terminate hang-up $window_ways; do
    if [ "$way" = window-close ]; then start_missed_list_in_window; else start_missed_list_in_terminal; fi
    fb_poll 20 receiving_a_job || fb_fail "the printout never reached the scheduler"
    sleep 2
    pid=$(fb_pid)
    gone "$pid" && fb_fail "the printout ended before the test could end the game"
    case "$way" in
        ctrl-c) fb_keys C-c ;;
        terminate) fb_signal SIGTERM ;;
        hang-up) fb_tmux kill-server ;;
        window-close) python3 "$tests/window_screen.py" close "$window" ;;
    esac
    fb_poll 5 gone "$pid" || fb_fail "the game did not end within 5 s ($way)"
    ended_ms=$((FB_POLLS * 50))
    [ "$ended_ms" -le 500 ] || fb_fail "the game took $ended_ms ms to end ($way)"
    sleep 2
    [ "$(fb_kept_jobs)" = 0 ] || fb_fail "the broken-off printout came out ($way)"
    fb_pass "$way during a long printout ends the game within $ended_ms ms, and nothing of it comes out"
done
