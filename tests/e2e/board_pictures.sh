#!/usr/bin/env bash
# After start-up the real terminal shows the frame, the Board with its tray row, the title line,
# Nimbo laughing and the greeting, each at its place of the 40-column screen and in its colours.
set -euo pipefail
source "$(dirname "$0")/lib/tmux_session.sh"

# Rows 1 to 23 of the game as the frame, the last opening picture and the greeting leave them; the
# Board's blocks reach the terminal as blanks on green, like the cleared parts around the texts.
expected=(
    "▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓"
    "▓                                      ▓"
    "▓                                      ▓"
    "▓  HI!                   _      _      ▓"
    "▓                        ┌┐    ┌┐      ▓"
    "▓  My name is            ▀┘    ▀┘      ▓"
    "▓  Nimbo Slatewhisk,        │          ▓"
    "▓  but you can              ╘          ▓"
    "▓  call me Nimbo.                      ▓"
    "▓                       └┬▄▄▄▄▄▄┬┘     ▓"
    "▓  All my friends do.    │▀▀▀▀▀▀│      ▓"
    "▓                        └──────┘      ▓"
    "▓                                      ▓"
    "▓                                      ▓"
    "▓  What is your first name? _          ▓"
    "▓                                      ▓"
    "▓                                      ▓"
    "▓                                      ▓"
    "▓ <Esc> to Exit      ▬ ▬ ▬  ▀▀▀        ▓"
    "▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓"
    "▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓"
    "                                        "
    "            FIGGLEBERRY v1.5            "
)

# One cell of the game (row, column) and its look, as the xterm-256 entries nearest to the text
# palette: brown 130, green 34, light green 83, white 231, dark grey 240, blue 19, yellow 227,
# black 16. A blank's foreground shows nowhere: any will do.
styles=(
    "1 1 fg=130 bg=16"
    "2 2 fg=* bg=34"
    "4 4 fg=83 bg=34"
    "4 26 fg=231 bg=34"
    "7 20 fg=231 bg=34"
    "15 29 fg=231 bg=34 blink"
    "19 3 fg=240 bg=34"
    "19 22 fg=231 bg=34"
    "19 29 fg=19 bg=16"
    "23 14 fg=227 bg=16"
)

fb_start 80 25
fb_game_at "What is your first name?" 15 4
for index in "${!expected[@]}"; do
    row=$((index + 1))
    shown=$(fb_game_text "$row" 1 40)
    [ "$shown" = "${expected[index]}" ] || fb_fail "row $row shows \"$shown\" instead of \"${expected[index]}\""
done
fb_pass "frame, Board, tray row, title line, laughing face and greeting at their places"

for style in "${styles[@]}"; do
    read -r row column look <<<"$style"
    shown=$(fb_game_style "$row" "$column")
    [[ "$shown" == $look ]] || fb_fail "the cell at row $row, column $column looks \"$shown\" instead of \"$look\""
done
fb_pass "their colours"

fb_leave_with_escape
status=$(fb_wait_exit)
[ "$status" = 0 ] || fb_fail "the game ended with status $status"
