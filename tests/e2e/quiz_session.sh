#!/usr/bin/env bash
# Quizzes played through the real binary by reading each equation off the terminal: an addition
# quiz of 25 questions with some answers wrong, then a division quiz left with Esc. The user
# file must hold exactly the missed problems, byte for byte.
set -euo pipefail
source "$(dirname "$0")/lib/tmux_session.sh"

# The 40-column screen centred in 80 columns: the game's column c is the terminal's c + 20.
at() { fb_wait_at "$1" "$2" $(($3 + 20)) "${4:-10}"; }
text() { fb_text_at "$1" $(($2 + 20)) "$3"; }

expected="$FB_DIR/expected.DAT"
: >"$expected"

# Answers the question on the screen: right, or one more than right when $2 is "wrong". A
# letter after the answer ends the reaction's wait early; no field takes letters.
answer() {
    local number=$1 how=$2
    at "$(printf ' %d ' "$number")" 23 10 20
    at "_" 5 14
    local equation first sign second result
    equation=$(text 5 5 8)
    first=$(tr -dc 0-9 <<<"${equation:0:3}")
    sign=${equation:3:1}
    second=$(tr -dc 0-9 <<<"${equation:4:3}")
    case "$sign" in
        +) result=$((first + second)) file_sign=+ ;;
        -) result=$((first - second)) file_sign=- ;;
        x) result=$((first * second)) file_sign=x ;;
        ÷) result=$((first / second)) file_sign=/ ;;
        *) fb_fail "question $number shows no equation: \"$equation\"" ;;
    esac
    if [ "$how" = wrong ]; then
        result=$(((result + 1) % 100))
        printf ' %d %s %d =\r\n' "$first" "$file_sign" "$second" >>"$expected"
    fi
    fb_type "$result"
    fb_keys Enter
    if [ "$how" = wrong ]; then
        at "No" 13 29
    fi
    fb_type "x"
}

fb_start 80 25
at "What is your first name?" 15 4 20
fb_type "Jenny"
fb_keys Enter
at "what would you like to do?" 17 11 20
[ -f "$FB_PLAY/Jenny.DAT" ] && [ ! -s "$FB_PLAY/Jenny.DAT" ] || fb_fail "the new user's file is not there and empty"

fb_type "a"
fb_keys Enter
at "(Enter a number 1 - 9)" 17 10
fb_type "3"
fb_keys Enter
at "QUESTION" 23 2
at "CORRECT     INCORRECT" 23 16
for number in $(seq 1 25); do
    case "$number" in
        2 | 9 | 25) answer "$number" wrong ;;
        *) answer "$number" right ;;
    esac
done
at "CONGRATULATIONS!" 9 6 20
[ "$(text 23 23 4)" = " 22 " ] || fb_fail "the score line shows $(text 23 23 4) right answers"
[ "$(text 23 37 3)" = " 3 " ] || fb_fail "the score line shows $(text 23 37 3) wrong answers"
fb_type "x"
at "what would you like to do?" 17 11
at "FIGGLEBERRY v1.5" 23 13

fb_type "d"
fb_keys Enter
at "(Enter a number 1 - 9)" 17 10
fb_type "9"
fb_keys Enter
answer 1 wrong
answer 2 right
at " 3 " 23 10
at "_" 5 14
fb_keys Escape
at "what would you like to do?" 17 11
at "FIGGLEBERRY v1.5" 23 13

fb_leave_with_escape
status=$(fb_wait_exit)
[ "$status" = 0 ] || fb_fail "the game ended with status $status"
fb_expect_sane
cmp "$expected" "$FB_PLAY/Jenny.DAT" ||
    fb_fail "the user file differs: expected $(od -c "$expected"), found $(od -c "$FB_PLAY/Jenny.DAT")"
fb_pass "quizzes played; the user file holds its $(wc -l <"$expected") missed problems: $(tr -d "\r" <"$expected" | paste -sd ";")"
