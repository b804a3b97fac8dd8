#!/usr/bin/env bash
# The built game picks its printer: PRINTER naming a character device prints to it directly (a
# device that is always full stands for a printer out of paper: the printer notice, then the
# print menu); anything else goes to the print scheduler, and with none to ask the game stops
# with "Device unavailable". The print scheduler's library comes with the printing module, which
# is loaded only when a printout starts: a session at the menu maps neither, and a game without a
# module it can load stops as one without a print system does, saying what is missing. The
# scheduler's own printing is tested in tests/printer.
set -euo pipefail
source "$(dirname "$0")/lib/tmux_session.sh"

start_worksheet() {
    local letter=$1
    fb_start_at_menu Jenny 20 20
    for library in printing.so libcups; do
        [ "$(fb_mapped "$library")" = 0 ] || fb_fail "$library is mapped before anything was printed"
    done
    fb_type "p"
    fb_keys Enter
    fb_game_at "Print 25 Problems" 4 4
    fb_type "$letter"
    fb_keys Enter
    fb_game_at "(Enter a number 1 - 9)" 17 10
    fb_type "3"
    fb_keys Enter
}

unset LPDEST
export PRINTER=/dev/full
start_worksheet a
fb_wait_for "is not responding" 10
fb_keys Enter
fb_wait_gone "is not responding"
fb_game_at "Print 25 Problems" 4 4
fb_game_at "_" 17 38
fb_keys Escape
fb_game_at "what would you like to do?" 17 11
fb_leave_with_escape
status=$(fb_wait_exit)
[ "$status" = 0 ] || fb_fail "the game ended with status $status after the printer notice"
fb_pass "a full printer device shows the printer notice and the game goes on"

unset PRINTER
export CUPS_SERVER="$FB_DIR/no-scheduler.sock"
start_worksheet m
fb_wait_for "Hit any key to return to system" 20
cp "/proc/$(fb_pid)/maps" "$FB_DIR/maps"
for library in printing.so libcups; do
    [ "$(fb_mapped "$library")" != 0 ] || fb_fail "$library is not mapped after a printout began"
done
fb_expect_error_stop "Device unavailable"
fb_pass "no print scheduler stops the game with \"Device unavailable\""

# A copy of the game with no module beside it, and one whose module is no shared library.
copy="$FB_DIR/copy"
mkdir -p "$copy/bin"
cp "$FIGGLEBERRY_BIN" "$copy/bin/figgleberry"
# The module the built game loaded above, where the copy looks for its own.
module_in_build=$(grep -o '/[^ ]*/printing\.so$' "$FB_DIR/maps" | head -1)
[ -n "$module_in_build" ] || fb_fail "the game mapped no printing module"
module="$copy/bin/$(realpath --relative-to="$(dirname "$(realpath "$FIGGLEBERRY_BIN")")" "$module_in_build")"
mkdir -p "$(dirname "$module")"
for broken in missing "not a library"; do
    rm -f "$module"
    [ "$broken" = missing ] || echo "$broken" >"$module"
    FIGGLEBERRY_BIN="$copy/bin/figgleberry" start_worksheet a
    fb_expect_error_stop "Device unavailable"
    fb_wait_for "printing needs its module" 5
    fb_pass "a printing module $broken stops the game with \"Device unavailable\" and says so"
done
