#!/usr/bin/env bash
# In a locale that is not UTF-8 the game sends its terminal not one byte of a UTF-8 sequence:
# what the terminal's character set has (Latin-1's ÷), the lines and blocks through its
# line-drawing set, ASCII for the rest. The frame, the face and the greeting are all there.
set -euo pipefail
source "$(dirname "$0")/lib/tmux_session.sh"

# A Latin-1 locale of our own, so that the system's locales stay as they are.
FB_LOCPATH="$FB_DIR/locales"
mkdir -p "$FB_LOCPATH"
localedef -i en_US -f ISO-8859-1 "$FB_LOCPATH/en_US.ISO-8859-1" ||
    fb_fail "cannot make a Latin-1 locale (localedef, from the locales package)"

# Rows 1 to 23 of the greeting as a VT100 shows them: the frame's shade from the line-drawing set,
# the Board's blocks as blanks on green, the half blocks and the tray bars in ASCII.
expected=(
    "▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒"
    "▒                                      ▒"
    "▒                                      ▒"
    "▒  HI!                   _      _      ▒"
    "▒                        ┌┐    ┌┐      ▒"
    "▒  My name is            \"┘    \"┘      ▒"
    "▒  Nimbo Slatewhisk,        │          ▒"
    "▒  but you can              └          ▒"
    "▒  call me Nimbo.                      ▒"
    "▒                       └┬______┬┘     ▒"
    "▒  All my friends do.    │\"\"\"\"\"\"│      ▒"
    "▒                        └──────┘      ▒"
    "▒                                      ▒"
    "▒                                      ▒"
    "▒  What is your first name? _          ▒"
    "▒                                      ▒"
    "▒                                      ▒"
    "▒                                      ▒"
    "▒ <Esc> to Exit      = = =  \"\"\"        ▒"
    "▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒"
    "▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒"
    "                                        "
    "            FIGGLEBERRY v1.5            "
)

# Compares the recorded screen's rows with the expected ones; the first that differs is in
# FB_DIFFERENCE.
greeting_recorded() {
    local shown index
    mapfile -t shown < <(fb_recorded_screen)
    for index in "${!expected[@]}"; do
        if [ "${shown[index]:20:40}" != "${expected[index]}" ]; then
            FB_DIFFERENCE="row $((index + 1)) shows \"${shown[index]:20:40}\" instead of \"${expected[index]}\""
            return 1
        fi
    done
}

# The question's row, its first number right-aligned before the sign: " 5 ÷ 5 =", "32÷ 8 =".
division_recorded() { fb_recorded_screen | sed -n 5p | grep -qE "[0-9] ?$1 [0-9] = "; }

expect_no_utf8() {
    local sequences
    sequences=$(/usr/bin/python3 "$FB_LIB/terminal_bytes.py" utf8 <"$FB_RECORD" | sort | uniq -c)
    [ -z "$sequences" ] || fb_fail "$locale: UTF-8 sequences reached the terminal (count, bytes):"$'\n'"$sequences"
}

# locale, and the division sign in its character set
cases=(
    "en_US.ISO-8859-1 ÷"
    "C /"
)
for case in "${cases[@]}"; do
    read -r locale sign <<<"$case"
    FB_LOCALE=$locale FB_RECORD="$FB_DIR/bytes.$locale"
    fb_start 80 25
    fb_wait_for "What is your first name?" 20
    fb_poll 5 greeting_recorded || fb_fail "$locale: $FB_DIFFERENCE"
    fb_pass "$locale: frame, Board, face and greeting"

    fb_type "Ann"
    fb_keys Enter
    fb_wait_for "what would you like to do?"
    fb_type "d"
    fb_keys Enter
    fb_wait_for "(Enter a number 1 - 9)"
    fb_type "9"
    fb_keys Enter
    fb_wait_for "QUESTION"
    fb_poll 5 division_recorded "$sign" ||
        fb_fail "$locale: the question shows \"$(fb_recorded_screen | sed -n 5p | cut -c 21-60)\", not \"$sign\""
    fb_pass "$locale: the division sign $sign"

    expect_no_utf8
    fb_pass "$locale: no UTF-8 sequence reached the terminal"
    fb_signal TERM
    fb_wait_exit >/dev/null
    fb_expect_sane
done
