#!/usr/bin/env bash
# Every way out in the middle of a quiz, while a wrong answer's reaction shows and its tone
# sounds, leaves the terminal sane: line editing and echo on, the cursor shown, the main screen
# back. Ctrl-C and Ctrl-\ typed at the keyboard and the termination signals end the game with
# 128 and the signal's number; a crash signal kills it only after the terminal is restored. A terminal closed under
# the game ends it at once, at the menu and in a quiz, and the user file keeps its lines whole.
# (Esc is taken through menu_session.sh and quiz_session.sh, an unhandled error's stop through
# stop_on_error.sh, signals at the menu through termination_signals.sh.)
set -euo pipefail
source "$(dirname "$0")/lib/tmux_session.sh"
source "$(dirname "$0")/lib/quiz_screen.sh"

at_menu() { fb_start_at_menu Ann 30 20; }

# A missed problem's reaction on the screen: the face, "No", the right equation, the tone.
in_reaction() {
    at_menu
    fb_miss_first_addition
}

# A tmux key name or a signal to send, and the exit status: the signal's, or "crash" for any
# death by a signal (a sanitizer may report it first and abort).
ways_out=("key:C-c 130" 'key:C-\ 131' "signal:TERM 143" "signal:HUP 129" "signal:INT 130" "signal:QUIT 131"
          "signal:SEGV crash" "signal:ABRT crash")
for way_out in "${ways_out[@]}"; do
    read -r way expected <<<"$way_out"
    in_reaction
    case "$way" in
        key:*) fb_keys "${way#key:}" ;;
        signal:*) fb_signal "${way#signal:}" ;;
    esac
    status=$(fb_wait_exit 20)
    if [ "$expected" = crash ]; then
        [ "$status" -gt 128 ] || fb_fail "$way during a reaction ended the game with status $status"
    else
        [ "$status" = "$expected" ] || fb_fail "$way during a reaction ended the game with status $status, not $expected"
    fi
    fb_expect_sane
    fb_pass "$way during a reaction: status $status, the terminal sane"
done

# The process is gone, or a zombie nobody has reaped yet.
ended() { [ ! -e "/proc/$1" ] || [ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" = Z ]; }

for moment in at_menu in_reaction; do
    "$moment"
    pid=$(fb_pid)
    fb_tmux kill-session -t game
    fb_poll 10 ended "$pid" || fb_fail "the game lived on for 10 s after its terminal was closed ($moment)"
    malformed=$(fb_malformed_lines "$FB_PLAY/Ann.DAT")
    [ -z "$malformed" ] || fb_fail "the user file holds malformed lines after the terminal closed: $malformed"
    fb_pass "the terminal closed under the game ($moment): it ended within $((FB_POLLS * 50)) ms"
done
