# Sourced by the window tests: a private virtual X display for the game's window.
#
#   start_virtual_display WORK_DIR [SIZE]   starts Xvfb (default 1600x1000x24) on a free display
#                                           number, exports DISPLAY and sets $xvfb to its pid;
#                                           returns non-zero when Xvfb does not come up.

start_virtual_display() {
    local work=$1 size=${2:-1600x1000x24}
    # Xvfb picks a free display number and writes it to file descriptor 3.
    Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp 3>"$work/display" 2>/dev/null &
    xvfb=$!
    local _
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    [ -s "$work/display" ] || return 1
    export DISPLAY=":$(tr -d '\n' <"$work/display")"
}
