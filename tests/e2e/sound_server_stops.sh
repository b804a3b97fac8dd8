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

some_stream() { [ -n "$(pulse_streams)" ]; }
sound_module_unmapped() { [ "$(fb_mapped sound.so)" = 0 ]; }

# The server stops at the same point of every run: the opening's stream has come and gone, and
# the game has let go of the sound module with SDL's audio layer, so the next sound must connect
# and open a stream anew. (Under the sanitizers the modules stay mapped, for the leak checker.)
fb_start 80 25
fb_poll 5 some_stream || fb_fail "the opening's tunes opened no stream at the server"
fb_game_at "What is your first name?" 15 4 20
fb_type "Jenny"
fb_keys Enter
fb_game_at "what would you like to do?" 17 11 20
fb_poll 5 pulse_no_stream || fb_fail "a stream is still open at the menu: $(pulse_streams)"
if [ "${FIGGLEBERRY_MODULES_STAY_MAPPED:-0}" != 1 ]; then
    fb_poll 5 sound_module_unmapped || fb_fail "the sound module is still mapped at the menu"
fi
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
