#!/usr/bin/env bash
# A whole short session on a standard terminal and on one row short of the game's 25: greeting,
# name, menu, an unlisted letter, Esc; the game ends with status 0 and leaves the terminal sane.
set -euo pipefail
source "$(dirname "$0")/lib/tmux_session.sh"

# The 40-column screen centred in 80 columns: the game's column c is the terminal's c + 20.
at() { fb_wait_at "$1" "$2" $(($3 + 20)); }

session() {
    local columns=$1 rows=$2
    fb_start "$columns" "$rows"
    at "What is your first name?" 15 4
    # White on green in the xterm-256 palette; the name field's underscore blinks.
    [ "$(fb_style_at 15 24)" = "fg=231 bg=34" ] || fb_fail "the greeting is $(fb_style_at 15 24)"
    [ "$(fb_style_at 15 49)" = "fg=231 bg=34 blink" ] || fb_fail "the field's cursor is $(fb_style_at 15 49)"
    fb_type "Jo"
    at "Jo_" 15 29
    fb_keys Enter
    at "Jo," 17 4
    at "what would you like to do?" 17 11
    at "_" 17 38
    local row=4 item
    for item in Addition Subtraction Multiplication Division "" Information Print "Change User" "Empty Your File"; do
        [ -n "$item" ] && at "$item" "$row" 4
        row=$((row + 1))
    done
    fb_type "b"
    at "b" 17 38
    fb_keys Enter
    at "_" 17 38
    fb_leave_with_escape
    local status
    status=$(fb_wait_exit)
    [ "$status" = 0 ] || fb_fail "the game ended with status $status"
    fb_expect_sane
    fb_pass "session on ${columns}x${rows}"
}

session 80 25
session 80 24
