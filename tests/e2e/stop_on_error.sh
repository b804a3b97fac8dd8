#!/usr/bin/env bash
# The user file removed behind the game's back: Empty Your File stops the game with its message;
# after a key the terminal is restored, the message stands once more in the shell, and the exit
# status is not 0. A link under a child's name, put there by someone sharing the folder, stops the
# game at the name with "Path/File access error", and the file it points to is never touched.
set -euo pipefail
source "$(dirname "$0")/lib/tmux_session.sh"

fb_start_at_menu Jenny 20 20
rm "$FB_PLAY/Jenny.DAT"
fb_type "e"
fb_keys Enter
fb_expect_error_stop "File not found"
fb_expect_sane
fb_wait_for "File not found in FileChannel::remove Jenny.DAT"
fb_pass "stopped with status $(cat "$FB_DIR/status") and the message in the shell"

mkdir "$FB_DIR/outside"
printf 'someone else\n' >"$FB_DIR/outside/target.txt"
ln -s ../outside/target.txt "$FB_PLAY/Ann.DAT"
fb_start 80 25
fb_game_at "What is your first name?" 15 4 20
fb_type "Ann"
fb_keys Enter
fb_expect_error_stop "Path/File access error"
[ "$(cat "$FB_DIR/outside/target.txt")" = "someone else" ] || fb_fail "the file behind the link was changed"
[ -L "$FB_PLAY/Ann.DAT" ] || fb_fail "the link was removed"
fb_pass "a link under the name stopped the game; the file behind it is untouched"
