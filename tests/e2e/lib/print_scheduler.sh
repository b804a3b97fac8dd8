# A print scheduler of the test's own, as the printer tests run it (tests/printer/cups_scheduler.h),
# with one keeping queue: each job's bytes land in a file of $FB_JOBS. Source it after
# tmux_session.sh; FIGGLEBERRY_PRIVATE_SCHEDULER names the helper that runs it.
#
#   fb_start_scheduler QUEUE    start it; the games started after print to QUEUE through it
#   fb_suspend_scheduler        stop it as SIGSTOP does (fb_resume_scheduler lets it go on)
#   fb_kept_jobs                how many jobs the queue has finished
#
# A script exits 77 (skipped) where no scheduler can run. The scheduler ends with the script.

: "${FIGGLEBERRY_PRIVATE_SCHEDULER:?FIGGLEBERRY_PRIVATE_SCHEDULER must name the private_scheduler helper}"

fb_start_scheduler() {
    local queue=$1 status=0
    mkfifo "$FB_DIR/scheduler.in"
    "$FIGGLEBERRY_PRIVATE_SCHEDULER" "$queue" <"$FB_DIR/scheduler.in" >"$FB_DIR/scheduler.env" \
        2>"$FB_DIR/scheduler.log" &
    FB_SCHEDULER_HELPER=$!
    # The helper runs until this end of its input closes, which the end of the script does.
    exec 8>"$FB_DIR/scheduler.in"
    fb_poll 30 grep -q '^FB_SPOOL=' "$FB_DIR/scheduler.env" || {
        wait "$FB_SCHEDULER_HELPER" || status=$?
        if [ "$status" = 77 ]; then
            echo "SKIP: $(cat "$FB_DIR/scheduler.log")" >&2
            exit 77
        fi
        fb_fail "the private scheduler did not start: $(cat "$FB_DIR/scheduler.log")"
    }
    source "$FB_DIR/scheduler.env"
    export CUPS_SERVER LPDEST=$queue
    unset PRINTER
}

fb_suspend_scheduler() { kill -STOP "$FB_SCHEDULER_PID"; }
fb_resume_scheduler() { kill -CONT "$FB_SCHEDULER_PID"; }
fb_kept_jobs() { find "$FB_JOBS" -name 'job-*' | wc -l; }
