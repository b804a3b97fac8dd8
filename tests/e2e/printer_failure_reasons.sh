#!/usr/bin/env bash
# A printer that cannot be used at all stops the game with "Device unavailable" on the screen; once
# the terminal is back, standard error says what was wrong, as lp would. A terminal named as the
# printer is refused rather than printed over.
set -euo pipefail
source "$(dirname "$0")/lib/tmux_session.sh"
source "$(dirname "$0")/lib/print_scheduler.sh"

fb_start_scheduler classroom
trap 'fb_cleanup; exec 8>&-; wait' EXIT
scheduler=$CUPS_SERVER
real_game=$FIGGLEBERRY_BIN
# The game's standard error goes to a file of its own; the screen stays the pane's.
FIGGLEBERRY_BIN="$FB_DIR/game"
# One case is played by an account that may not open the device.
chmod 0711 "$FB_DIR"
chmod 0777 "$FB_PLAY"

# run_case REASON [as-nobody] VARIABLE=VALUE...: the environment the game starts in (the private
# scheduler and no destination named, unless the case says otherwise), and what it must say.
run_case() {
    local reason=$1 account=()
    shift
    if [ "${1:-}" = as-nobody ]; then
        shift
        if [ "$(id -u)" = 0 ]; then account=(setpriv --reuid=nobody --regid=nogroup --clear-groups); fi
    fi
    printf '#!/bin/sh\nexec %s %q "$@" 2>%q\n' "${account[*]:-}" "$real_game" "$FB_DIR/stderr" >"$FIGGLEBERRY_BIN"
    chmod +x "$FIGGLEBERRY_BIN"
    rm -f "$FB_PLAY"/*.DAT
    unset PRINTER LPDEST
    export CUPS_SERVER=$scheduler
    export "$@"
    fb_start_at_menu Pat 20 20
    fb_type "p"
    fb_keys Enter
    fb_game_at "Print 25 Problems" 4 4
    fb_type "a"
    fb_keys Enter
    fb_game_at "(Enter a number 1 - 9)" 17 10
    fb_type "3"
    fb_keys Enter
    fb_expect_error_stop "Device unavailable"
    grep -qF -- "$reason" "$FB_DIR/stderr" ||
        fb_fail "with $*, standard error does not say \"$reason\": $(cat "$FB_DIR/stderr")"
    fb_pass "$* : $reason"
}

run_case 'PRINTER names a destination that does not exist: nonsense; `lpstat -d` shows the default' PRINTER=nonsense
run_case 'PRINTER is empty, and there is no default destination' PRINTER=
run_case 'LPDEST names a destination that does not exist: my queue' 'LPDEST=my queue'
run_case 'PRINTER names a device that does not exist: ./no/such/file' PRINTER=./no/such/file
run_case "CUPS_SERVER names a print scheduler that does not answer: $FB_DIR/missing.sock" \
    CUPS_SERVER="$FB_DIR/missing.sock"
run_case 'PRINTER names a terminal, not a printer: /dev/tty' PRINTER=/dev/tty
if [ -c /dev/ttyS0 ]; then
    run_case 'permission denied on /dev/ttyS0' as-nobody PRINTER=/dev/ttyS0
else
    echo "no /dev/ttyS0 here: its case is not tried" >&2
fi
