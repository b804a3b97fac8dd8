# Drives the built game in a detached tmux session of a chosen size, in a temporary folder that
# is also the game's user folder. Source it from a test script; FIGGLEBERRY_BIN names the binary.
#
#   fb_start COLUMNS ROWS [ARGS...]   start the game (fb_start_job_control: under a job-control shell)
#   fb_start_at_menu NAME [PROMPT_SECONDS [MENU_SECONDS]]
#                                     start it in 80x25 and play NAME to the main menu
#   fb_type TEXT, fb_keys KEY...      type literal text, or send tmux key names (Enter, Escape, C-z)
#   fb_wait_for TEXT [SECONDS]        wait until TEXT is on the screen (fb_on_screen: is it now)
#   fb_wait_at TEXT ROW COLUMN        wait until TEXT stands at that place of the screen
#   fb_poll SECONDS COMMAND...        run COMMAND every 50 ms until it succeeds (status 1 if never)
#   fb_text_at ROW COLUMN LENGTH      characters of the screen; fb_style_at ROW COLUMN: their look
#   fb_game_at, fb_game_text, fb_game_style   the same in the game's columns, centred in 80
#   fb_screen, fb_screen_colours      the screen as text, or with its colours (trailing blanks kept)
#   fb_signal SIGNAL                  send a signal to the game's process
#   fb_wait_exit [SECONDS]            wait for the game to end; prints its exit status
#   fb_expect_error_stop MESSAGE      the stop after an unhandled error, ended with a key
#   fb_expect_sane                    the terminal after the game: line editing, echo, cursor shown
#   fb_recorded_screen                what a VT100 shows of the bytes recorded (set FB_RECORD)
#
# The game runs in the locale FB_LOCALE (C.UTF-8 unless set; FB_LOCPATH is where to find it), and
# every byte it writes goes to the file FB_RECORD when that is set.
#
# Each session has its own tmux server, so tests may run in parallel. Every check fails the test
# with a message and the screen as it was.

if ! command -v tmux >/dev/null 2>&1; then
    echo "SKIP: tmux is not installed" >&2
    exit 77
fi
: "${FIGGLEBERRY_BIN:?FIGGLEBERRY_BIN must name the built figgleberry binary}"

FB_DIR=$(mktemp -d "${TMPDIR:-/tmp}/figgleberry-e2e.XXXXXX")
FB_PLAY="$FB_DIR/play"
mkdir -p "$FB_PLAY"

# Every launch gets a socket of its own: a server that is still shutting down after kill-server
# would otherwise take the next session's client on the old socket and drop it ("server exited
# unexpectedly").
FB_LAUNCHES=0
fb_tmux() { tmux -S "$FB_DIR/tmux.$FB_LAUNCHES.socket" "$@"; }

fb_cleanup() {
    fb_tmux kill-server 2>/dev/null || true
    rm -rf "$FB_DIR"
}
trap fb_cleanup EXIT

fb_fail() {
    {
        echo "FAIL: $*"
        echo "--- screen ---"
        fb_screen 2>/dev/null || echo "(no screen)"
        echo "--------------"
    } >&2
    exit 1
}

fb_pass() { echo "PASS: $*"; }

# The terminal type the pane announces: 256 colours where the terminfo entry exists.
fb_terminal_type() {
    if [ -n "${FB_TERM:-}" ]; then
        echo "$FB_TERM"
    elif infocmp tmux-256color >/dev/null 2>&1; then
        echo tmux-256color
    else
        echo screen-256color
    fi
}

fb_launch() {
    local columns=$1 rows=$2 runner=$3
    rm -f "$FB_DIR/status" "$FB_DIR/stty" "$FB_DIR/pid"
    fb_tmux kill-server 2>/dev/null || true
    FB_LAUNCHES=$((FB_LAUNCHES + 1))
    cat >"$FB_DIR/tmux.conf" <<CONF
set -g default-terminal "$(fb_terminal_type)"
set -g status off
set -g remain-on-exit on
CONF
    fb_tmux -f "$FB_DIR/tmux.conf" new-session -d -s game -x "$columns" -y "$rows" "bash $runner" ||
        fb_fail "tmux could not start a session"
    if [ -n "${FB_RECORD:-}" ]; then
        fb_tmux pipe-pane -o -t game "cat > $(printf %q "$FB_RECORD")" || fb_fail "tmux could not record the pane"
    fi
    touch "$FB_DIR/recording"
}

# What every runner does first: the game's folder and locale, and with FB_RECORD a wait until
# tmux records the pane, so that not one byte is missed.
fb_runner_prologue() {
    rm -f "$FB_DIR/recording"
    printf 'cd %q\n' "$FB_PLAY"
    printf 'export LC_ALL=%q\n' "${FB_LOCALE:-C.UTF-8}"
    if [ -n "${FB_LOCPATH:-}" ]; then printf 'export LOCPATH=%q\n' "$FB_LOCPATH"; fi
    printf 'while [ ! -e %q ]; do sleep 0.02; done\n' "$FB_DIR/recording"
}

# The game runs as a child of a plain shell that records, once it has ended, its exit status and
# the terminal modes it left behind.
fb_start() {
    local columns=$1 rows=$2
    shift 2
    local runner="$FB_DIR/run.sh"
    {
        fb_runner_prologue
        printf 'sh -c '\''echo $$ > "$0"; exec "$@"'\'' %q %q' "$FB_DIR/pid" "$FIGGLEBERRY_BIN"
        if [ $# -gt 0 ]; then printf ' %q' "$@"; fi
        printf '\necho $? > %q.tmp; stty -a > %q; mv %q.tmp %q\nexec sleep 86400\n' \
            "$FB_DIR/status" "$FB_DIR/stty" "$FB_DIR/status" "$FB_DIR/status"
    } >"$runner"
    fb_launch "$columns" "$rows" "$runner"
}

# As fb_start, under a shell with job control: Ctrl-Z stops the game and hands the terminal back
# to the shell, which records the modes (in stty.stopped) and continues the game with fg once
# the test calls fb_resume_job.
fb_start_job_control() {
    local columns=$1 rows=$2
    shift 2
    local runner="$FB_DIR/run.sh"
    {
        echo 'set -m'
        fb_runner_prologue
        printf 'sh -c '\''echo $$ > "$0"; exec "$@"'\'' %q %q' "$FB_DIR/pid" "$FIGGLEBERRY_BIN"
        if [ $# -gt 0 ]; then printf ' %q' "$@"; fi
        printf '\nstatus=$?\n'
        printf 'while [ "$status" -eq 148 ]; do\n'
        printf '    stty -a > %q; touch %q\n' "$FB_DIR/stty.stopped" "$FB_DIR/stopped"
        printf '    while [ ! -e %q ]; do sleep 0.05; done; rm -f %q %q\n' "$FB_DIR/resume" "$FB_DIR/resume" \
            "$FB_DIR/stopped"
        printf '    fg; status=$?\n'
        printf 'done\n'
        printf 'echo $status > %q.tmp; stty -a > %q; mv %q.tmp %q\nexec sleep 86400\n' \
            "$FB_DIR/status" "$FB_DIR/stty" "$FB_DIR/status" "$FB_DIR/status"
    } >"$runner"
    fb_launch "$columns" "$rows" "$runner"
}

fb_resume_job() { touch "$FB_DIR/resume"; }

# Runs COMMAND every 50 ms until it succeeds; returns 1 if it still has not after SECONDS.
# FB_POLLS tells how many times it waited.
fb_poll() {
    local seconds=$1
    shift
    FB_POLLS=0
    until "$@"; do
        [ "$FB_POLLS" -lt $((seconds * 20)) ] || return 1
        sleep 0.05
        FB_POLLS=$((FB_POLLS + 1))
    done
}

fb_not() { ! "$@"; }

fb_wait_stopped() {
    local seconds=${1:-10}
    fb_poll "$seconds" test -e "$FB_DIR/stopped" || fb_fail "the game did not stop within $seconds s"
}

fb_keys() { fb_tmux send-keys -t game "$@"; }
fb_type() { fb_tmux send-keys -t game -l "$1"; }
fb_screen() { fb_tmux capture-pane -p -N -t game; }
fb_screen_colours() { fb_tmux capture-pane -p -e -N -t game; }
fb_resize() { fb_tmux resize-window -t game -x "$1" -y "$2"; }
fb_pane() { fb_tmux display-message -p -t game "$1"; }

fb_on_screen() {
    local screen
    screen=$(fb_screen) && grep -qF -- "$1" <<<"$screen"
}

fb_wait_for() {
    local text=$1 seconds=${2:-10}
    fb_poll "$seconds" fb_on_screen "$text" || fb_fail "\"$text\" did not appear within $seconds s"
}

fb_wait_gone() {
    local text=$1 seconds=${2:-10}
    fb_poll "$seconds" fb_not fb_on_screen "$text" || fb_fail "\"$text\" was still there after $seconds s"
}

fb_pid() {
    fb_poll 5 test -s "$FB_DIR/pid" || fb_fail "the game never started"
    cat "$FB_DIR/pid"
}

# How many of the game's mapped files match a pattern (libcups, libSDL2).
fb_mapped() { grep -c -- "$1" "/proc/$(fb_pid)/maps" || true; }

fb_signal() { kill -s "$1" "$(fb_pid)" || fb_fail "could not send $1 to the game"; }

fb_running() { [ ! -e "$FB_DIR/status" ]; }

fb_wait_exit() {
    local seconds=${1:-10}
    fb_poll "$seconds" fb_not fb_running || fb_fail "the game did not end within $seconds s"
    cat "$FB_DIR/status"
}

# The stop after an unhandled error: MESSAGE on the screen, a key, and an exit status that is not 0.
fb_expect_error_stop() {
    local message=$1 status
    fb_wait_for "Hit any key to return to system" 20
    fb_on_screen "$message" || fb_fail "the stop shows no \"$message\""
    # Keys typed during the short pause before the last wait are thrown away.
    sleep 1
    fb_keys Enter
    status=$(fb_wait_exit)
    [ "$status" != 0 ] || fb_fail "the game ended with status 0 after the stop with \"$message\""
}

# Ends the game from the menu with Esc; a screen shown on the way out (the credits) gets a key
# each second.
fb_leave_with_escape() {
    fb_keys Escape
    local second
    for second in $(seq 10); do
        fb_poll 1 fb_not fb_running && return
        fb_keys Enter
    done
    fb_fail "the game did not end after Esc"
}

FB_LIB=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# LENGTH characters of the screen from ROW, COLUMN (1-based), and one cell's colours and flags
# ("fg=231 bg=34 blink"), read from the pane with its colours.
fb_text_at() { fb_screen_colours | python3 -X utf8 "$FB_LIB/screen_cells.py" text "$1" "$2" "$3"; }
fb_style_at() { fb_screen_colours | python3 -X utf8 "$FB_LIB/screen_cells.py" style "$1" "$2"; }

# Is TEXT at ROW, COLUMN of the screen now; fb_wait_at waits until it is.
fb_is_at() { [ "$(fb_text_at "$2" "$3" "${#1}")" = "$1" ]; }

fb_wait_at() {
    local text=$1 row=$2 column=$3 seconds=${4:-10}
    fb_poll "$seconds" fb_is_at "$text" "$row" "$column" ||
        fb_fail "\"$text\" did not appear at $row, $column (there: \"$(fb_text_at "$row" "$column" "${#text}")\")"
}

# The game's 40-column screen centred in 80 columns, as these tests start it: the game's column c
# is the terminal's c + 20. fb_game_at, fb_game_text and fb_game_style are fb_wait_at, fb_text_at
# and fb_style_at in the game's rows and columns.
fb_game_column() { echo $(($1 + 20)); }
fb_game_at() { fb_wait_at "$1" "$2" "$(fb_game_column "$3")" "${4:-10}"; }
fb_game_text() { fb_text_at "$1" "$(fb_game_column "$2")" "$3"; }
fb_game_style() { fb_style_at "$1" "$(fb_game_column "$2")"; }

# The name prompt comes after the opening; each wait is 10 s unless given.
fb_start_at_menu() {
    local name=$1 prompt_seconds=${2:-10} menu_seconds=${3:-10}
    fb_start 80 25
    fb_game_at "What is your first name?" 15 4 "$prompt_seconds"
    fb_type "$name"
    fb_keys Enter
    fb_game_at "what would you like to do?" 17 11 "$menu_seconds"
}

fb_recorded_screen() {
    /usr/bin/python3 "$FB_LIB/terminal_bytes.py" screen "$(fb_pane '#{pane_width}')" "$(fb_pane '#{pane_height}')" \
        <"$FB_RECORD"
}

fb_expect_sane() {
    local modes
    modes=$(cat "$FB_DIR/stty" 2>/dev/null) || fb_fail "no terminal modes were recorded"
    grep -Eq '(^|[ ])icanon([ ]|$)' <<<"$modes" || fb_fail "line editing (icanon) is off after the game"
    grep -Eq '(^|[ ])echo([ ]|$)' <<<"$modes" || fb_fail "echo is off after the game"
    [ "$(fb_pane '#{cursor_flag}')" = 1 ] || fb_fail "the cursor is still hidden after the game"
    [ "$(fb_pane '#{alternate_on}')" = 0 ] || fb_fail "the terminal is still on the alternate screen"
}
