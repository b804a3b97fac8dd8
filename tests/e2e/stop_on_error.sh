#!/usr/bin/env bash
# The user file removed behind the game's back: Empty Your File stops the game with its message;
# after a key the terminal is restored, the message stands once more in the shell, and the exit
# status is not 0.
set -euo pipefail
source "$(dirname "$0")/lib/tmux_session.sh"

at() { fb_wait_at "$1" "$2" $(($3 + 20)) "${4:-10}"; }

fb_start 80 25
at "What is your first name?" 15 4 20
fb_type "Jenny"
fb_keys Enter
at "what would you like to do?" 17 11 20
rm "$FB_PLAY/Jenny.DAT"
fb_type "e"
fb_keys Enter
fb_expect_error_stop "File not found"
fb_expect_sane
fb_wait_for "File not found in FileChannel::remove Jenny.DAT"
fb_pass "stopped with status $(cat "$FB_DIR/status") and the message in the shell"
