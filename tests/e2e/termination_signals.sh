#!/usr/bin/env bash
# SIGTERM, SIGHUP, SIGINT and SIGQUIT at the main menu end the game with a sane terminal and the
# status a shell gives a program the signal ended, 128 and the signal's number; a crash signal
# still restores the terminal before the process dies of it. (The window's are in
# window_session.sh.)
set -euo pipefail
source "$(dirname "$0")/lib/tmux_session.sh"

at_menu() {
    fb_start 80 25
    fb_wait_at "What is your first name?" 15 24
    fb_type "Ann"
    fb_keys Enter
    fb_wait_at "what would you like to do?" 17 31
}

# signal, exit status
endings=("TERM 143" "HUP 129" "INT 130" "QUIT 131")
for ending in "${endings[@]}"; do
    read -r signal expected <<<"$ending"
    at_menu
    fb_signal "$signal"
    status=$(fb_wait_exit)
    [ "$status" = "$expected" ] || fb_fail "SIG$signal ended the game with status $status, not $expected"
    fb_expect_sane
    fb_pass "SIG$signal at the menu: status $status"
done

for signal in SEGV ABRT; do
    at_menu
    fb_signal "$signal"
    status=$(fb_wait_exit)
    # Killed by the signal (128 + its number), or by the abort of a sanitizer that reported it first.
    [ "$status" -gt 128 ] || fb_fail "SIG$signal ended the game with status $status"
    fb_expect_sane
    fb_pass "SIG$signal at the menu"
done
