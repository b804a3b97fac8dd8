#!/usr/bin/env bash
# The include check over small trees of its own: it passes a tree whose includes all run down the
# line, and fails, naming file and line, on each kind of include that runs against it.
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
failures=0

# write <file> <included...>: a file holding one include per argument, each on its own line.
write() {
    local file=$tree/src/$1
    shift
    mkdir -p "$(dirname "$file")"
    printf '#pragma once\n' >"$file"
    printf '#include "%s"\n' "$@" >>"$file"
}

# expect <case> <exit status> <text the report must hold, or "">
expect() {
    local status=0 report
    report=$("$check" "$tree" 2>&1) || status=$?
    if [[ $status -ne $2 || ( -n $3 && $report != *"$3"* ) ]]; then
        echo "FAIL $1: status $status, report: $report"
        failures=$((failures + 1))
    else
        echo "ok   $1"
    fi
}

write platform/cp437.h "vector"
write platform/terminal/key_decoder.h "platform/cp437.h" "platform/terminal/terminal_colours.h"
write platform/window/desktop_window.h "platform/glyphs/frame_renderer.h" "platform/cp437.h"
write platform/web/web_clock.h "platform/system/system_clock.h" "platform/synth/tone_synthesizer.h"
write console/console.h "platform/cp437.h"
write program/program.h "console/console.h" "platform/cp437.h"
write board/frame.h "program/program.h" "frame_part.h"
write records/user_file.h "board/frame.h"
write quiz/quiz_loop.h "records/user_file.h" "board/frame.h"
write flow/start_up.h "quiz/quiz_loop.h" "records/user_file.h" "platform/cp437.h"
expect "includes down the line pass" 0 ""

cases=(
    "board/notice_box.h|program/program.h flow/start_up.h|src/board/notice_box.h:3: board includes \"flow/start_up.h\""
    "records/printouts.cpp|quiz/quiz_loop.h|src/records/printouts.cpp:2: records includes \"quiz/quiz_loop.h\""
    "platform/display.h|console/console.h|src/platform/display.h:2: platform includes \"console/console.h\""
    "platform/clock.h|platform/terminal/key_decoder.h|src/platform/clock.h:2: \"platform/terminal/key_decoder.h\" is a backend"
    "platform/window/key_mapping.h|platform/terminal/key_decoder.h|src/platform/window/key_mapping.h:2:"
    "platform/display.h|platform/glyphs/frame_renderer.h|src/platform/display.h:2: \"platform/glyphs/frame_renderer.h\" is a backend; a seam"
    "program/game_state.h|app/options.h|src/program/game_state.h:2: \"app/options.h\" is not in a folder"
    "extras/helper.h|vector|src/extras/helper.h:1: the folder src/extras is not on the line"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r file includes text <<<"$entry"
    read -ra included <<<"$includes"
    write "$file" "${included[@]}"
    expect "$file including ${included[*]}" 1 "$text"
    rm "$tree/src/$file"
done
expect "the tree passes again once the upward includes are gone" 0 ""

((failures == 0))
