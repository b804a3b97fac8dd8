#!/usr/bin/env bash
# Behind the request to enlarge the terminal the game stands still: it takes no key, no wait
# runs, and it goes on where it stood once the terminal is large enough again.
set -euo pipefail
source "$(dirname "$0")/lib/tmux_session.sh"
source "$(dirname "$0")/lib/quiz_screen.sh"

user_file="$FB_PLAY/Sue.DAT"
fb_start_at_menu Sue
fb_start_addition
first_question=$FB_MISSED_LINE

# A question: what is typed while the terminal is too small is not an answer.
fb_resize 30 20
fb_wait_at "Please enlarge to 40 x 24" 1 1
fb_type "$(fb_wrong_answer)"
fb_keys Enter
sleep 6
fb_type "$(fb_wrong_answer)"
fb_keys Enter
sleep 1
fb_resize 80 25
fb_read_question 1
[ "$FB_MISSED_LINE" = "$first_question" ] || fb_fail "question 1 changed from \"$first_question\" to \"$FB_MISSED_LINE\""
[ ! -s "$user_file" ] || fb_fail "keys typed behind the request were answers: $(cat -A "$user_file")"
fb_pass "a question waits behind the request, and keys typed meanwhile are dropped"

# A reaction's wait: "No" stays for its 5 seconds of shown time, however long it stood hidden.
fb_type "$(fb_wrong_answer)"
fb_keys Enter
fb_game_at "No" 13 29
shown=$(date +%s%N)
sleep 1
fb_resize 30 20
fb_wait_at "Please enlarge to 40 x 24" 1 1
hidden=$(date +%s%N)
sleep 7
fb_resize 80 25
fb_game_at "No" 13 29 2
enlarged=$(date +%s%N)
fb_read_question 2
next=$(date +%s%N)
shown_ms=$(((hidden - shown + next - enlarged) / 1000000))
[ "$shown_ms" -ge 4000 ] || fb_fail "\"No\" was shown only $shown_ms ms of its 5 s wait"
[ "$shown_ms" -le 7000 ] || fb_fail "\"No\" stayed $shown_ms ms on the screen, more than its 5 s wait"
fb_pass "a reaction's wait stands still behind the request ($shown_ms ms shown)"
