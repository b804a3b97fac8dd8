#!/usr/bin/env bash
# A print scheduler that stops answering (stopped as SIGSTOP stops it) is a printer that is not
# responding: within the printer's time limit the printer notice comes, and after a key the print
# menu, whether the scheduler stopped before a printout or in the middle of one; once it goes on,
# the next printout comes out. A termination signal while the game waits for such a scheduler
# ends the game at once, with the terminal restored and the player's file as it was.
set -euo pipefail
source "$(dirname "$0")/lib/tmux_session.sh"
source "$(dirname "$0")/lib/print_scheduler.sh"

fb_start_scheduler classroom
trap 'fb_cleanup; exec 8>&-; wait' EXIT

# A long list of missed problems: its printout runs long enough to be stopped in the middle.
for i in $(seq 20000); do printf ' %d + %d =\r\n' $((i % 10)) $((i % 7)); done >"$FB_PLAY/Jenny.DAT"
cp "$FB_PLAY/Jenny.DAT" "$FB_DIR/Jenny.DAT.before"

start_at_print_menu() {
    fb_start_at_menu Jenny 20 20
    fb_type "p"
    fb_keys Enter
    fb_game_at "Print 25 Problems" 4 4
}

print_worksheet() {
    fb_type "a"
    fb_keys Enter
    fb_game_at "(Enter a number 1 - 9)" 17 10
    fb_type "3"
    fb_keys Enter
}

print_missed_list() {
    fb_type "p"
    fb_keys Enter
}

expect_printer_notice_then_menu() {
    fb_wait_for "is not responding" 20
    fb_keys Enter
    fb_wait_gone "is not responding"
    fb_game_at "Print 25 Problems" 4 4
    fb_game_at "_" 17 38
}

expect_jobs() {
    fb_poll 30 test "$(fb_kept_jobs)" -ge "$1" || fb_fail "$1 jobs expected, $(fb_kept_jobs) came out"
    sleep 1
    [ "$(fb_kept_jobs)" = "$1" ] || fb_fail "$1 jobs expected, $(fb_kept_jobs) came out"
}

# The scheduler writes a request it is receiving to a numbered file of its spool folder, and
# makes it a job's document (d00001-001) once it has all of it.
receiving_a_job() { find "$FB_SPOOL" -maxdepth 1 -type f -name '[0-9]*' | grep -q .; }

start_at_print_menu
print_worksheet
fb_game_at "Print 25 Problems" 4 4 20
expect_jobs 1

fb_suspend_scheduler
print_worksheet
expect_printer_notice_then_menu
fb_resume_scheduler
print_worksheet
fb_game_at "Print 25 Problems" 4 4 20
expect_jobs 2
fb_pass "a scheduler stopped before a printout gives the printer notice and the print menu, and printing goes on"

print_missed_list
fb_poll 20 receiving_a_job || fb_fail "the missed-problems printout never reached the scheduler"
fb_suspend_scheduler
expect_printer_notice_then_menu
fb_resume_scheduler
print_worksheet
fb_game_at "Print 25 Problems" 4 4 20
# Nothing of the broken-off printout ever comes out: only the worksheet after it, which also
# cancelled what the scheduler had kept of the broken-off one.
expect_jobs 3
[ -z "$(lpstat -o classroom)" ] || fb_fail "jobs are left in the queue: $(lpstat -o classroom)"
fb_keys Escape
fb_game_at "what would you like to do?" 17 11
fb_leave_with_escape
fb_pass "a scheduler stopped in the middle of a printout gives the printer notice, and nothing of that printout comes out"

signal_number() { kill -l "$1"; }
for signal in TERM INT HUP; do
    start_at_print_menu
    fb_suspend_scheduler
    if [ "$signal" = INT ]; then print_missed_list; else print_worksheet; fi
    fb_wait_for "Printing" 10
    # The notice stays a second before the printout begins; then the game waits for the scheduler.
    sleep 2
    fb_running || fb_fail "the game ended before the signal"
    fb_signal "SIG$signal"
    fb_poll 3 fb_not fb_running || fb_fail "the game did not end within 3 s of SIG$signal"
    ended_after=$((FB_POLLS * 50))
    status=$(fb_wait_exit)
    [ "$status" = $((128 + $(signal_number "$signal"))) ] || fb_fail "the game ended with status $status after SIG$signal"
    fb_expect_sane
    cmp -s "$FB_PLAY/Jenny.DAT" "$FB_DIR/Jenny.DAT.before" || fb_fail "Jenny.DAT changed"
    fb_resume_scheduler
    fb_pass "SIG$signal while the game waits for a stopped scheduler ends it (within ${ended_after} ms), the terminal and the file intact"
done
