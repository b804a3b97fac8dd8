#!/usr/bin/env bash
# A whole short session on a standard terminal and on one row short of the game's 25: greeting,
# name, menu, an unlisted letter, Esc; the game ends with status 0 and leaves the terminal sane.
set -euo pipefail
source "$(dirname "$0")/lib/tmux_session.sh"

session() {
    local columns=$1 rows=$2
    fb_start "$columns" "$rows"
    fb_game_at "What is your first name?" 15 4
    # White on green in the xterm-256 palette; the name field's underscore blinks.
    [ "$(fb_game_style 15 4)" = "fg=231 bg=34" ] || fb_fail "the greeting is $(fb_game_style 15 4)"
    [ "$(fb_game_style 15 29)" = "fg=231 bg=34 blink" ] || fb_fail "the field's cursor is $(fb_game_style 15 29)"
    fb_type "Jo"
    fb_game_at "Jo_" 15 29
    fb_keys Enter
    fb_game_at "Jo," 17 4
    fb_game_at "what would you like to do?" 17 11
    fb_game_at "_" 17 38
    local row=4 item
    for item in Addition Subtraction Multiplication Division "" Information Print "Change User" "Empty Your File"; do
        [ -n "$item" ] && fb_game_at "$item" "$row" 4
        row=$((row + 1))
    done
    fb_type "b"
    fb_game_at "b" 17 38
    fb_keys Enter
    fb_game_at "_" 17 38
    fb_leave_with_escape
    local status
    status=$(fb_wait_exit)
    [ "$status" = 0 ] || fb_fail "the game ended with status $status"
    fb_expect_sane
    fb_pass "session on ${columns}x${rows}"
}

session 80 25
session 80 24
