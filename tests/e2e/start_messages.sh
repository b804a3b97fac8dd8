#!/usr/bin/env bash
# What the game says when it cannot start, started with no terminal as a desktop launcher starts
# it: a plain sentence naming what is wrong, on standard error and nothing else there, exit 1, and
# where a desktop is there, a window with the message. A font folder list without the font, or a
# broken font file early in it, still finds the font where Debian puts it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/window_game.sh"

# run_game FOLDER VARIABLE=VALUE... -- ARGUMENTS...: the game with only those variables, no
# terminal, in FOLDER; sets status.
run_game() {
    local folder=$1 variables=()
    shift
    while [ "$1" != -- ]; do variables+=("$1"); shift; done
    shift
    status=0
    (cd "$folder" && env -i PATH="$PATH" "${variables[@]}" "$FIGGLEBERRY_BIN" "$@" </dev/null >"$work/stdout" 2>"$work/stderr") ||
        status=$?
}

# expect STATUS TEXT: the game ended with STATUS and said TEXT, and nothing on standard error is
# another program's.
expect() {
    [ "$status" = "$1" ] || fail "ended with $status, not $1"
    grep -qF -- "$2" "$work/stderr" || fail "did not say \"$2\""
    if grep -v '^figgleberry: \|^  \|^usage: ' "$work/stderr" | grep -q .; then
        fail "another program's words on standard error: $(grep -v '^figgleberry: ' "$work/stderr")"
    fi
    [ ! -s "$work/stdout" ] || fail "wrote to standard output: $(cat "$work/stdout")"
}

mkdir -p "$work/play"
run_game "$work/play" -- --help extra
expect 2 "unexpected argument 'extra' after '--help'"
echo "ok: --help extra names 'extra'"

run_game "$work/play" -- --window
expect 1 "figgleberry --terminal"
echo "ok: no display: the message says how to play in the terminal, with no other program's words"

run_game "$work/play" HOME=/nonexistent --
expect 1 "the home folder /nonexistent does not exist"
echo "ok: a launcher's home folder that does not exist is named"

mkdir "$work/gone"
(cd "$work/gone" && rmdir "$work/gone" && env -i PATH="$PATH" "$FIGGLEBERRY_BIN" --window </dev/null \
    >"$work/stdout" 2>"$work/stderr") && status=0 || status=$?
expect 1 "the folder the game was started in, $work/gone, no longer exists"
echo "ok: a deleted current folder is named"

require_tools Xvfb xdotool python3
start_virtual_display "$work" || fail "Xvfb did not start"

# The launcher's missing home folder on a desktop: a window tells it too.
start_window_game "$work/play" env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME=/nonexistent LANG=C.UTF-8 "$FIGGLEBERRY_BIN"
box=$(timeout 20 xdotool search --sync --onlyvisible --name '^Figgleberry cannot start$' | head -n 1) ||
    fail "no window told that the game cannot start"
python3 "$here/window_screen.py" close "$box"
timeout 20 tail --pid="$game" -f /dev/null || fail "the game did not end once its message was closed"
status=0
wait "$game" || status=$?
game=
expect 1 "the home folder /nonexistent does not exist"
echo "ok: on a desktop, a window tells that the home folder does not exist"

# The font found where Debian puts it, past a folder list without it and past a broken copy.
[ -s /usr/share/unifont/unifont.hex ] || { echo "skipped: unifont is not installed in /usr/share"; exit 0; }
mkdir -p "$work/broken/unifont"
head -c 100000 /usr/share/unifont/unifont.hex >"$work/broken/unifont/unifont.hex"
for folders in /nonexistent "$work/broken:/usr/share"; do
    start_window_game "$work/play" env XDG_DATA_DIRS="$folders" "$FIGGLEBERRY_BIN" --window
    await_game_window
    kill "$game"
    wait "$game" || true
    game=
    echo "ok: XDG_DATA_DIRS=$folders: the window opens with the font"
done
