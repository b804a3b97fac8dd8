#!/usr/bin/env bash
# A whole short session on a standard terminal and on one row short of the game's 25: greeting,
# name, menu, an unlisted letter, Esc; the game ends with status 0 and leaves the terminal sane.
set -euo pipefail
source "$(dirname "$0")/lib/tmux_session.sh"

session() {
    local columns=$1 rows=$2
    fb_start "$columns" "$rows"
    # 40 columns centred in 80: the game's column 4 is the terminal's column 24.
    fb_wait_at "What is your first name?" 15 24
    # White on green in the xterm-256 palette; the field's underscore blinks.
    local colours
    colours=$(fb_screen_colours | sed -n 15p)
    grep -qF $'\e[38;5;231m\e[48;5;34mWhat is your first name?' <<<"$colours" || fb_fail "the greeting is not white on green"
    grep -qF $'\e[5m\e[38;5;231m\e[48;5;34m_' <<<"$colours" || fb_fail "the name field's cursor does not blink"
    fb_type "Jo"
    fb_wait_for "What is your first name? Jo_"
    fb_keys Enter
    fb_wait_for "Jo,    what would you like to do? _"
    for item in Addition Subtraction Multiplication Division Information Print "Change User" "Empty Your File"; do
        fb_on_screen "$item" || fb_fail "the menu lacks \"$item\""
    done
    fb_type "b"
    fb_wait_for "what would you like to do? b"
    fb_keys Enter
    fb_wait_for "what would you like to do? _"
    fb_leave_with_escape
    local status
    status=$(fb_wait_exit)
    [ "$status" = 0 ] || fb_fail "the game ended with status $status"
    fb_expect_sane
    fb_pass "session on ${columns}x${rows}"
}

session 80 25
session 80 24
