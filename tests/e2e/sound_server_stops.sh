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

fb_start 80 25
fb_game_at "What is your first name?" 15 4 20
fb_type "Jenny"
fb_keys Enter
fb_game_at "what would you like to do?" 17 11 20
# The opening's stream closes a second after its music; the next sound must open a new one.
fb_poll 5 pulse_no_stream || fb_fail "a stream is still open at the menu: $(pulse_streams)"
kill -STOP "$pulseaudio"

fb_type "a"
fb_keys Enter
fb_game_at "(Enter a number 1 - 9)" 17 10
fb_type "3"
fb_keys Enter
fb_read_question 1
fb_type "$(fb_wrong_answer)"
fb_keys Enter
fb_game_at "No" 13 29 10
fb_game_at " 2 " 23 10 10
fb_pass "with the server stopped, the wrong answer's tone and the next question came at the game's pace"

fb_keys Escape
fb_game_at "what would you like to do?" 17 11 10
fb_leave_with_escape
status=$(fb_wait_exit 10)
[ "$status" = 0 ] || fb_fail "the game ended with status $status"
fb_pass "the game ended when the player left, without waiting for the stopped server"
