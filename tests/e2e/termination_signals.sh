#!/usr/bin/env bash
# SIGTERM, SIGHUP, SIGINT and SIGQUIT at the main menu end the game with a sane terminal and the
# status a shell gives a program the signal ended, 128 and the signal's number; a crash signal
# still restores the terminal before the process dies of it. Every way of ending the game while a
# wrong answer's "No" shows leaves that miss in the user file. (The window's signals are in
# window_session.sh.)
set -euo pipefail
source "$(dirname "$0")/lib/tmux_session.sh"

# signal, exit status
endings=("TERM 143" "HUP 129" "INT 130" "QUIT 131")
for ending in "${endings[@]}"; do
    read -r signal expected <<<"$ending"
    fb_start_at_menu Ann
    fb_signal "$signal"
    status=$(fb_wait_exit)
    [ "$status" = "$expected" ] || fb_fail "SIG$signal ended the game with status $status, not $expected"
    fb_expect_sane
    fb_pass "SIG$signal at the menu: status $status"
done

for signal in SEGV ABRT; do
    fb_start_at_menu Ann
    fb_signal "$signal"
    status=$(fb_wait_exit)
    # Killed by the signal (128 + its number), or by the abort of a sanitizer that reported it first.
    [ "$status" -gt 128 ] || fb_fail "SIG$signal ended the game with status $status"
    fb_expect_sane
    fb_pass "SIG$signal at the menu"
done

# A game ended while "No" is on the screen keeps the miss the child has already seen, however it
# ends: a signal, Ctrl-C, SIGKILL, or the terminal closed under it.
source "$(dirname "$0")/lib/quiz_screen.sh"
at_no() {
    fb_start_at_menu Ann
    fb_miss_first_addition
}

expect_miss_kept() {
    local how=$1
    [ "$(cat "$FB_PLAY/Ann.DAT")" = "$FB_MISSED_LINE"$'\r' ] ||
        fb_fail "$how while \"No\" showed: the user file holds \"$(od -c "$FB_PLAY/Ann.DAT" | head -3)\", not \"$FB_MISSED_LINE\""
    rm "$FB_PLAY/Ann.DAT"
    fb_pass "$how while \"No\" showed: the miss is in the file"
}

for ending in "${endings[@]}" "KILL 137"; do
    read -r signal expected <<<"$ending"
    at_no
    fb_signal "$signal"
    status=$(fb_wait_exit)
    [ "$status" = "$expected" ] || fb_fail "SIG$signal while \"No\" showed ended the game with status $status"
    expect_miss_kept "SIG$signal"
done

at_no
fb_keys C-c
status=$(fb_wait_exit)
[ "$status" = 130 ] || fb_fail "Ctrl-C while \"No\" showed ended the game with status $status"
expect_miss_kept "Ctrl-C"

# The terminal closed: the pane goes and takes the game and its shell with it.
at_no
game=$(fb_pid)
fb_tmux kill-pane -t game
fb_poll 10 fb_not kill -0 "$game" 2>/dev/null || fb_fail "the game outlived its closed terminal"
expect_miss_kept "The terminal closed"
