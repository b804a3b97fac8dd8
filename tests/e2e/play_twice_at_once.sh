#!/usr/bin/env bash
# Two ./play.sh started at once on a fresh checkout: the second waits for the first one's build
# and says so, the build runs once, its log is one build's, and only a start that builds says it
# is building.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
sources=$(cd "$here/../.." && pwd)
command -v flock >/dev/null 2>&1 || { echo "SKIP: flock is not installed" >&2; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/figgleberry-play.XXXXXX")
trap 'wait; rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    local output
    for output in "$work"/output.*; do sed "s|^|$(basename "$output"): |" "$output" >&2; done
    exit 1
}

# A checkout of play.sh and its set-up whose "game" takes two seconds to build and notes in
# builds.txt when each build of it starts and ends.
checkout="$work/checkout"
mkdir -p "$checkout/scripts"
cp "$sources/play.sh" "$checkout/"
cp "$sources/scripts/setup.sh" "$checkout/scripts/"
cp "$sources/CMakePresets.json" "$checkout/"
cat >"$checkout/build_game.sh" <<'SH'
echo "start $$" >>"$2"
sleep 2
mkdir -p "$(dirname "$1")"
printf '#!/bin/sh\necho "the game"\n' >"$1"
chmod +x "$1"
echo "end $$" >>"$2"
SH
cat >"$checkout/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.22)
project(play_fixture NONE)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/app/figgleberry
                   COMMAND sh ${CMAKE_SOURCE_DIR}/build_game.sh ${CMAKE_BINARY_DIR}/app/figgleberry
                           ${CMAKE_SOURCE_DIR}/builds.txt)
add_custom_target(game ALL DEPENDS ${CMAKE_BINARY_DIR}/app/figgleberry)
CMAKE

bash "$checkout/play.sh" >"$work/output.1" 2>&1 &
first=$!
bash "$checkout/play.sh" >"$work/output.2" 2>&1 &
second=$!
wait "$first" || fail "the first ./play.sh failed"
wait "$second" || fail "the second ./play.sh failed"

for run in 1 2; do
    grep -qx "the game" "$work/output.$run" || fail "./play.sh $run did not start the game"
done
[ "$(cut -d' ' -f1 "$checkout/builds.txt" | tr '\n' ' ')" = "start end " ] ||
    fail "the game was not built exactly once: $(tr '\n' ' ' <"$checkout/builds.txt")"
[ "$(grep -l "another ./play.sh or ./test.sh is building in $checkout/build; I wait for it" "$work"/output.* | wc -l)" = 1 ] ||
    fail "not one of the two said that it waits for the other's build"
[ "$(grep -l "building (the first time takes a minute)" "$work"/output.* | wc -l)" = 1 ] ||
    fail "not exactly the one that built said that it builds"
[ "$(tr -d '\000' <"$checkout/build/build.log" | wc -c)" = "$(wc -c <"$checkout/build/build.log")" ] ||
    fail "the build log has NUL bytes"
echo "ok: the second ./play.sh waits for the first one's build, which runs once"

bash "$checkout/play.sh" >"$work/output.3" 2>&1 || fail "the third ./play.sh failed"
grep -qx "the game" "$work/output.3" || fail "the third ./play.sh did not start the game"
if grep -q "building" "$work/output.3"; then fail "./play.sh said it builds with nothing to build"; fi
[ "$(wc -l <"$checkout/builds.txt")" = 2 ] || fail "the third ./play.sh built the game again"
echo "ok: a start with nothing to build says nothing of building"
