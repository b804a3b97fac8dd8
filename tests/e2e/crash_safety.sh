#!/usr/bin/env bash
# The game killed with SIGKILL at random moments of quizzes answered wrong, in sessions of a
# folder each: after every kill the user file holds only whole, well-formed lines, and every miss
# whose "No" was seen on the screen is there, in order. And two games under the same name in the
# same folder miss problems at the same time: the file holds every line of both, none torn.
#
#   crash_safety.sh kills SESSION [KILLS]   one session of KILLS kills (13 unless given)
#   crash_safety.sh same-name               the two games at once
#   crash_safety.sh                         all of it: 16 sessions at once (208 kills), then the two games
#
# ctest runs the sessions and the two games as tests of their own, side by side.
# FIGGLEBERRY_CRASH_SEED picks the random moments; session S plays from seed + S.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

sessions=16
kills_per_session=13
seed=${FIGGLEBERRY_CRASH_SEED:-$(date +%s)}

# One session in a tmux server of its own: KILLS kills, the file checked after each. Prints
# "kills lines-checked lines-at-the-end misses-judged-before-the-kill-found-written".
kill_session() {
    local kills=$1 folder=$2
    source "$here/lib/tmux_session.sh"
    source "$here/lib/quiz_screen.sh"
    FB_PLAY=$folder
    local file="$FB_PLAY/Ann.DAT" expected="$FB_DIR/expected" actual="$FB_DIR/actual"
    : >"$expected"
    local kill lines_checked=0 written_before_kill=0
    for kill in $(seq 1 "$kills"); do
        fb_start_at_menu Ann 60 20
        fb_type "$(echo a s m d | cut -d' ' -f$((RANDOM % 4 + 1)))"
        fb_keys Enter
        fb_game_at "(Enter a number 1 - 9)" 17 10
        fb_type "$((RANDOM % 9 + 1))"
        fb_keys Enter

        # Misses whose reactions run to their end, then one more that the kill interrupts
        # somewhere: as it is judged (the line may or may not be written yet), while "No" shows,
        # or as a key ends the reaction. Once "No" has been seen the line must be there.
        local misses=$((RANDOM % 3)) question pending=""
        for question in $(seq 1 "$misses"); do
            fb_read_question "$question"
            fb_type "$(fb_wrong_answer)"
            fb_keys Enter
            fb_game_at "No" 13 29
            fb_type "x"
            pending=$FB_MISSED_LINE
            fb_read_question $((question + 1))
            printf '%s\n' "$pending" >>"$expected"
        done
        [ "$misses" -gt 0 ] || fb_read_question 1
        pending=""
        local moment=$((RANDOM % 8))
        if [ "$moment" -gt 0 ]; then
            fb_type "$(fb_wrong_answer)"
            fb_keys Enter
            pending=$FB_MISSED_LINE
            if [ "$moment" -gt 1 ]; then
                fb_game_at "No" 13 29
                printf '%s\n' "$pending" >>"$expected"
                pending=""
                if [ "$moment" -gt 2 ]; then fb_type "x"; fi
                sleep "$(printf '0.%03d' $((RANDOM % (moment > 2 ? 40 : 900))))"
            fi
        fi
        fb_signal KILL
        local status
        status=$(fb_wait_exit 20)
        [ "$status" = 137 ] || fb_fail "kill $kill: the game ended with status $status, not by SIGKILL"

        local malformed
        malformed=$(fb_malformed_lines "$file")
        [ -z "$malformed" ] || fb_fail "kill $kill: the user file holds malformed lines: $malformed"
        tr -d '\r' <"$file" >"$actual"
        if [ -n "$pending" ] && ! cmp -s "$actual" "$expected"; then
            # The miss judged just before the kill, before its "No" could show, may be written.
            printf '%s\n' "$pending" >>"$expected"
            written_before_kill=$((written_before_kill + 1))
        fi
        cmp -s "$actual" "$expected" ||
            fb_fail "kill $kill: the user file differs: $(diff "$expected" "$actual" | head -5 | paste -sd ';')"
        lines_checked=$((lines_checked + $(wc -l <"$actual")))
    done
    echo "$kills $lines_checked $(wc -l <"$actual") $written_before_kill"
}

# A whole quiz of 25 misses, each reaction ended at once by a key; prints the missed lines.
miss_everything() {
    local folder=$1 operation=$2
    source "$here/lib/tmux_session.sh"
    source "$here/lib/quiz_screen.sh"
    FB_PLAY=$folder
    fb_start_at_menu Ann 60 20
    fb_type "$operation"
    fb_keys Enter
    fb_game_at "(Enter a number 1 - 9)" 17 10
    fb_type "9"
    fb_keys Enter
    local question
    for question in $(seq 1 25); do
        fb_read_question "$question"
        fb_type "$(fb_wrong_answer)"
        fb_keys Enter
        fb_game_at "No" 13 29
        fb_type "x"
        printf '%s\n' "$FB_MISSED_LINE"
    done
    fb_game_at "CONGRATULATIONS!" 9 6 20
    fb_game_text 23 37 4 | grep -qx ' 25 ' || fb_fail "the score shows $(fb_game_text 23 37 4) misses"
    fb_game_at "what would you like to do?" 17 11 30
    fb_leave_with_escape
    local status
    status=$(fb_wait_exit)
    [ "$status" = 0 ] || fb_fail "the game ended with status $status"
}

# Sessions SESSION... at once, each of KILLS kills in a folder of its own.
kill_sessions() {
    local kills=$1
    shift
    echo "seed $seed: $(($# * kills)) kills in $# sessions"
    local session pids=()
    for session in "$@"; do
        mkdir "$FB_DIR/folder$session"
        RANDOM=$((seed + session)) bash "$0" --kill-session "$kills" \
            "$FB_DIR/folder$session" >"$FB_DIR/result$session" 2>"$FB_DIR/errors$session" &
        pids+=($!)
    done
    local index=0 failed=0
    for session in "$@"; do
        wait "${pids[$index]}" || {
            failed=1
            echo "session $session failed:" >&2
            cat "$FB_DIR/errors$session" >&2
        }
        index=$((index + 1))
    done
    [ "$failed" = 0 ] || exit 1
    local total_kills total_lines final_lines written
    read -r total_kills total_lines final_lines written < <(cat "$FB_DIR"/result* |
        awk '{k += $1; l += $2; f += $3; w += $4} END {print k, l, f, w}')
    fb_pass "$total_kills kills: the user files held only whole lines and every miss whose \"No\" showed; $total_lines lines checked, $final_lines in the files at the end, $written misses killed before their \"No\" found already written"
}

same_name() {
    mkdir "$FB_DIR/shared"
    local first second file malformed
    bash "$0" --miss-everything "$FB_DIR/shared" a >"$FB_DIR/first" 2>"$FB_DIR/first.errors" &
    first=$!
    bash "$0" --miss-everything "$FB_DIR/shared" s >"$FB_DIR/second" 2>"$FB_DIR/second.errors" &
    second=$!
    wait "$first" || fb_fail "the first of two games failed: $(cat "$FB_DIR/first.errors")"
    wait "$second" || fb_fail "the second of two games failed: $(cat "$FB_DIR/second.errors")"
    file="$FB_DIR/shared/Ann.DAT"
    malformed=$(fb_malformed_lines "$file")
    [ -z "$malformed" ] || fb_fail "two games at once left malformed lines: $malformed"
    cmp -s <(sort "$FB_DIR/first" "$FB_DIR/second") <(tr -d '\r' <"$file" | sort) ||
        fb_fail "two games at once: the file does not hold exactly the misses of both"
    fb_pass "two games under one name at once: $(wc -l <"$FB_DIR/first") + $(wc -l <"$FB_DIR/second") misses, all $(wc -l <"$file") lines whole"
}

case "${1:-}" in
    --kill-session) shift; kill_session "$@"; exit ;;
    --miss-everything) shift; miss_everything "$@"; exit ;;
esac

source "$here/lib/tmux_session.sh"
source "$here/lib/quiz_screen.sh"
case "${1:-}" in
    kills) kill_sessions "${3:-$kills_per_session}" "$2" ;;
    same-name) same_name ;;
    "") kill_sessions "$kills_per_session" $(seq 1 "$sessions"); same_name ;;
    *) echo "usage: crash_safety.sh [kills SESSION [KILLS] | same-name]" >&2; exit 2 ;;
esac
