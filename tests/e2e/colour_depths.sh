#!/usr/bin/env bash
# The same cells on terminals of 256, 16 and 8 colours: the xterm-256 entries nearest the text
# palette; the ANSI colours (red and blue swapped from the text palette's order, so brown is
# ANSI 3); the 8 colours with bold for the bright half. Blinking stays blinking on all three.
set -euo pipefail
source "$(dirname "$0")/lib/tmux_session.sh"

# terminal type, then the look of: the brown frame (1, 1), the greeting's white on green
# (15, 4), the name field's blinking cursor (15, 29), all in game rows and columns.
depths=(
    "tmux-256color|fg=130 bg=16|fg=231 bg=34|fg=231 bg=34 blink"
    "rxvt-unicode|fg=3 bg=0|fg=15 bg=2|fg=15 bg=2 blink"
    "screen|fg=3 bg=0|fg=7 bg=2 bold|fg=7 bg=2 bold blink"
)

for depth in "${depths[@]}"; do
    IFS='|' read -r terminal frame greeting cursor <<<"$depth"
    infocmp "$terminal" >/dev/null 2>&1 || { echo "SKIP: no terminfo entry for $terminal"; continue; }
    FB_TERM=$terminal fb_start 80 25
    fb_game_at "What is your first name?" 15 4
    for cell in "1 1 $frame" "15 4 $greeting" "15 29 $cursor"; do
        read -r row column look <<<"$cell"
        shown=$(fb_game_style "$row" "$column")
        [ "$shown" = "$look" ] || fb_fail "on $terminal the cell at $row, $column looks \"$shown\", not \"$look\""
    done
    fb_signal TERM
    fb_wait_exit >/dev/null
    fb_pass "colours on $terminal"
done
