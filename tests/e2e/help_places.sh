#!/usr/bin/env bash
# The information screen tells where the guide is for the way the game was started: README.md in
# the folder the game came in for the game in its build folder, the docs folder of an installed
# game (too long a folder for its two rows is cut at its start). Either way, README tells how to
# report a problem.
set -euo pipefail
source "$(dirname "$0")/lib/tmux_session.sh"
source "$(dirname "$0")/lib/quiz_screen.sh"

build=$(cd "$(dirname "$FIGGLEBERRY_BIN")/.." && pwd)
[ -f "$build/cmake_install.cmake" ] || {
    echo "SKIP: $build is not the game's build folder" >&2
    exit 77
}
cmake --install "$build" --prefix "$FB_DIR/usr" >/dev/null
[ -f "$FB_DIR/usr/share/doc/figgleberry/README.md" ] || fb_fail "the guide was not installed"

# the binary, and rows 8 and 9 of the screen (after the row's blank)
cases=(
    "$FIGGLEBERRY_BIN|the folder the|game came in."
    "$FB_DIR/usr/bin/figgleberry|.../usr/share/|doc/figgleberry/"
)
for case in "${cases[@]}"; do
    IFS='|' read -r binary folder_start folder_end <<<"$case"
    FIGGLEBERRY_BIN=$binary fb_start_at_menu Ann 20
    fb_type "i"
    fb_keys Enter
    fb_game_at "Read README.md in" 7 3
    fb_game_at "$folder_start" 8 3
    fb_game_at "$folder_end" 9 3
    fb_game_at "README tells how." 12 3
    fb_pass "$binary points to its guide"
    fb_keys Enter
    fb_game_at "what would you like to do?" 17 11
    fb_leave_with_escape
done
