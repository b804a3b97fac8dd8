#!/usr/bin/env bash
# Ctrl-Z gives the terminal back to the shell in its usual modes, and fg redraws the game;
# a terminal made too small shows a request to enlarge it, and the game takes no key meanwhile.
set -euo pipefail
source "$(dirname "$0")/lib/tmux_session.sh"

fb_start_job_control 80 25
fb_wait_at "What is your first name?" 15 24
fb_type "Li"
fb_wait_at "Li_" 15 49
fb_keys C-z
fb_wait_stopped
grep -Eq '(^|[ ])icanon([ ]|$)' "$FB_DIR/stty.stopped" || fb_fail "line editing is off while the game is stopped"
grep -Eq '(^|[ ])echo([ ]|$)' "$FB_DIR/stty.stopped" || fb_fail "echo is off while the game is stopped"
fb_wait_gone "What is your first name?"
fb_resume_job
fb_wait_at "What is your first name?" 15 24
fb_wait_at "Li_" 15 49
fb_type "z"
fb_wait_at "Liz_" 15 49
fb_pass "Ctrl-Z and fg"

fb_resize 30 20
fb_wait_at "Please enlarge to 40 x 24" 1 1
fb_type "a"
sleep 0.5
fb_resize 80 25
fb_wait_at "Liz_" 15 49
fb_type "a"
fb_wait_at "Liza_" 15 49
fb_resize 100 30
# Centred again: the game's row 15, column 29 is two rows down and 30 columns in.
fb_wait_at "Liza_" 17 59
fb_pass "resizing"

fb_leave_with_escape
status=$(fb_wait_exit)
[ "$status" = 0 ] || fb_fail "the game ended with status $status"
fb_expect_sane
