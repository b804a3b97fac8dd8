#!/usr/bin/env bash
# The built game picks its printer: PRINTER naming a character device prints to it directly (a
# device that is always full stands for a printer out of paper: the printer notice, then the
# print menu); anything else goes to the print scheduler, and with none to ask the game stops
# with "Device unavailable". The scheduler's own printing is tested in tests/printer.
set -euo pipefail
source "$(dirname "$0")/lib/tmux_session.sh"

start_worksheet() {
    local letter=$1
    fb_start 80 25
    fb_game_at "What is your first name?" 15 4 20
    fb_type "Jenny"
    fb_keys Enter
    fb_game_at "what would you like to do?" 17 11 20
    fb_type "p"
    fb_keys Enter
    fb_game_at "Print 25 Problems" 4 4
    fb_type "$letter"
    fb_keys Enter
    fb_game_at "(Enter a number 1 - 9)" 17 10
    fb_type "3"
    fb_keys Enter
}

unset LPDEST
export PRINTER=/dev/full
start_worksheet a
fb_wait_for "is not responding" 10
fb_keys Enter
fb_wait_gone "is not responding"
fb_game_at "Print 25 Problems" 4 4
fb_game_at "_" 17 38
fb_keys Escape
fb_game_at "what would you like to do?" 17 11
fb_leave_with_escape
status=$(fb_wait_exit)
[ "$status" = 0 ] || fb_fail "the game ended with status $status after the printer notice"
fb_pass "a full printer device shows the printer notice and the game goes on"

unset PRINTER
export CUPS_SERVER="$FB_DIR/no-scheduler.sock"
start_worksheet m
fb_expect_error_stop "Device unavailable"
fb_pass "no print scheduler stops the game with \"Device unavailable\""
