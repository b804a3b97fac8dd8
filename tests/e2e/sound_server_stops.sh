#!/usr/bin/env bash
# A sound server that stops answering while the game runs (stopped with SIGSTOP, so that its socket
# still takes connections and nothing answers): the next sound's stream never starts. The game goes
# on at its own pace, silently, and ends when the player leaves, without waiting for the server.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for tool in pulseaudio pactl; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
source "$here/lib/tmux_session.sh"
source "$here/lib/quiz_screen.sh"
source "$here/lib/private_pulseaudio.sh"

stop_all() {
    [ -n "${pulseaudio:-}" ] && kill -CONT "$pulseaudio" 2>/dev/null
    stop_private_pulseaudio
    fb_cleanup
}
trap stop_all EXIT
start_private_pulseaudio "$FB_DIR" || fb_fail "the private PulseAudio server did not start"
export SDL_AUDIODRIVER=pulseaudio

fb_start_at_menu "Jenny" 20 20
# The opening's stream closes a second after its music; the next sound must open a new one.
fb_poll 5 pulse_no_stream || fb_fail "a stream is still open at the menu: $(pulse_streams)"
kill -STOP "$pulseaudio"

fb_miss_first_addition
fb_game_at " 2 " 23 10 10
fb_pass "with the server stopped, the wrong answer's tone and the next question came at the game's pace"

fb_keys Escape
fb_game_at "what would you like to do?" 17 11 10
fb_leave_with_escape
status=$(fb_wait_exit 10)
[ "$status" = 0 ] || fb_fail "the game ended with status $status"
fb_pass "the game ended when the player left, without waiting for the stopped server"
