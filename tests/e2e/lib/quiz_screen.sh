# Reads a quiz off the screen of a game centred in 80 columns (fb_game_at and fb_game_text of
# tmux_session.sh). Source it after tmux_session.sh.
#
#   fb_read_question NUMBER                wait for question NUMBER and read its equation into
#                                          FB_RIGHT_ANSWER and FB_MISSED_LINE (the line a miss of
#                                          it adds to the user file, without its CR LF)
#   fb_wrong_answer                        one more than right, as the answer field takes it
#   fb_start_addition                      from the menu: an addition quiz up to 9, until its first
#                                          question shows (read into FB_RIGHT_ANSWER, FB_MISSED_LINE)
#   fb_miss_first_addition                 from the menu: a wrong answer to an addition quiz's first
#                                          question, until "No" shows (FB_MISSED_LINE is its line)

fb_read_question() {
    fb_game_at "$(printf ' %d ' "$1")" 23 10 20
    fb_game_at "_" 5 14
    local equation first sign second file_sign
    equation=$(fb_game_text 5 5 8)
    first=$(tr -dc 0-9 <<<"${equation:0:3}")
    sign=${equation:3:1}
    second=$(tr -dc 0-9 <<<"${equation:4:3}")
    case "$sign" in
        +) FB_RIGHT_ANSWER=$((first + second)) file_sign=+ ;;
        -) FB_RIGHT_ANSWER=$((first - second)) file_sign=- ;;
        x) FB_RIGHT_ANSWER=$((first * second)) file_sign=x ;;
        ÷) FB_RIGHT_ANSWER=$((first / second)) file_sign=/ ;;
        *) fb_fail "question $1 shows no equation: \"$equation\"" ;;
    esac
    FB_MISSED_LINE=$(printf ' %d %s %d =' "$first" "$file_sign" "$second")
}

fb_wrong_answer() { echo $(((FB_RIGHT_ANSWER + 1) % 100)); }

fb_start_addition() {
    fb_type "a"
    fb_keys Enter
    fb_game_at "(Enter a number 1 - 9)" 17 10
    fb_type "9"
    fb_keys Enter
    fb_read_question 1
}

fb_miss_first_addition() {
    fb_start_addition
    fb_type "$(fb_wrong_answer)"
    fb_keys Enter
    fb_game_at "No" 13 29
}

# The user file's lines that are not a well-formed missed problem, and a last line without its
# line end; prints nothing for a sound file.
fb_malformed_lines() {
    local file=$1
    LC_ALL=C grep -anvE $'^( [0-9] [-+x] [0-9] =| [1-9][0-9]? / [1-9] =)\r$' "$file" || true
    if [ -s "$file" ] && [ "$(tail -c 1 "$file" | od -An -tu1 | tr -d ' ')" != 10 ]; then
        echo "(the last line has no line end)"
    fi
}
