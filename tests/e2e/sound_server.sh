#!/usr/bin/env bash
# The game's sound at a PulseAudio server of the test's own, with a null sink: a stream only while
# there is sound. The opening's tunes open a stream; a second after their last note the game has
# none open, and it opens none at the menu, where it maps neither its sound module nor SDL; the
# next right answer's tune opens one again and is recorded whole, note by note, from the sink's
# monitor.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for tool in pulseaudio pactl parec; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
: "${FIGGLEBERRY_RECORDING_SPANS:?FIGGLEBERRY_RECORDING_SPANS names the recording analyser}"
source "$here/lib/tmux_session.sh"
source "$here/lib/quiz_screen.sh"
source "$here/lib/private_pulseaudio.sh"

recorder=
keeper=
stop_all() {
    [ -n "$recorder" ] && kill "$recorder" 2>/dev/null
    [ -n "$keeper" ] && kill "$keeper" 2>/dev/null
    stop_private_pulseaudio
    fb_cleanup
}
trap stop_all EXIT
start_private_pulseaudio "$FB_DIR" || fb_fail "the private PulseAudio server did not start"
export SDL_AUDIODRIVER=pulseaudio

some_stream() { [ -n "$(pulse_streams)" ]; }
no_stream_for() {
    local seconds=$1 _
    for _ in $(seq $((seconds * 10))); do
        pulse_no_stream || return 1
        sleep 0.1
    done
}

fb_start 80 25
fb_poll 5 some_stream || fb_fail "the opening's tunes opened no stream at the server"
[ "$(fb_mapped libSDL2)" != 0 ] || fb_fail "a stream is open at the server, but the game maps no SDL"
fb_game_at "What is your first name?" 15 4 20
fb_poll 5 pulse_no_stream || fb_fail "a stream is still open after the opening: $(pulse_streams)"
fb_type "Jenny"
fb_keys Enter
fb_game_at "what would you like to do?" 17 11 20
no_stream_for 2 || fb_fail "a stream opened at the menu with nothing to play: $(pulse_streams)"
# Under the sanitizers the modules stay mapped, for the leak checker (src/platform/system).
if [ "${FIGGLEBERRY_MODULES_STAY_MAPPED:-0}" != 1 ]; then
    for library in sound.so libSDL2 libasound; do
        [ "$(fb_mapped "$library")" = 0 ] || fb_fail "$library is still mapped at the menu, with nothing to play"
    done
fi
fb_pass "a stream while the opening sounds, none a second after it, none at the menu, and no SDL"

fb_type "a"
fb_keys Enter
fb_game_at "(Enter a number 1 - 9)" 17 10
fb_type "3"
fb_keys Enter
fb_read_question 1
# A null sink that has been idle starts a new stream in fits: it sleeps through a long block, then
# rewinds and catches up, which costs the first note a millisecond or two; and on a machine busy
# with other tests the server may starve a stream for a few milliseconds. No sink with a device
# behind it does the first, and the second is the machine's. A stream of silence keeps the sink
# running, as another program's sound keeps a desktop's, and the comparison below joins a note's
# pieces and allows 10 ms; the disk-driver test holds every length to the sample.
pacat --raw --format=s16le --rate=48000 --channels=1 --latency-msec=10 </dev/zero &
keeper=$!
parec -d "$pulse_monitor" --raw --format=s16le --rate=48000 --channels=1 --latency-msec=10 >"$FB_DIR/tune.raw" &
recorder=$!
sleep 0.5
fb_type "$FB_RIGHT_ANSWER"
fb_keys Enter
# The right-answer pair lasts 1.25 s; the sink may start it late.
sleep 4
kill -INT "$recorder" "$keeper"
wait "$recorder" "$keeper" 2>/dev/null || true
recorder= keeper=

"$FIGGLEBERRY_RECORDING_SPANS" "$FB_DIR/tune.raw" 48000 >"$FB_DIR/spans" || fb_fail "the recording could not be read"
# The scale's seven sixteenths sound 109.375 ms, the closing eighth 218.75 ms after a rest: each
# note's frequency in order to within 2 %, which names the note (a semitone is 6 %; samples a
# starved stream loses or a waking null sink skips move the measured pitch: 1394 Hz for 1397 and
# 1056 Hz for 1047 were seen; the disk-driver test holds pitches exact), its length to within 10 ms.
expected="1047 109
1175 109
1319 109
1397 109
1568 109
1760 109
1976 109
2093 219"
heard=$(awk '
    # A note ends at a silence of 10 ms or more (the gaps in the tune are 15.6 ms); pieces of it split by
    # shorter silences join it, and its frequency is that of its longest piece. A stray click of
    # under 5 ms is no note.
    function flush() { if (length_ms >= 5) printf "%.0f %.0f\n", hertz, length_ms; longest = 0; length_ms = 0 }
    $1 == "sound" { length_ms += gap + $3; gap = 0; if ($3 > longest) { longest = $3; hertz = $2 }; next }
    $1 == "silence" { if ($2 >= 10) { flush(); gap = 0 } else if (longest > 0) gap = $2 }
    END { flush() }
' "$FB_DIR/spans")
close_enough() {
    paste -d' ' <(echo "$expected") <(echo "$heard") |
        awk 'NF != 4 || ($1 - $3) ^ 2 > ($1 * 0.02) ^ 2 || ($2 - $4) ^ 2 > 100 { bad = 1 } END { exit bad }' &&
        [ "$(echo "$heard" | wc -l)" = 8 ]
}
close_enough || fb_fail "the recorded tune is not the right-answer tune (expected, heard: Hz ms):
$(paste <(echo "$expected") <(echo "$heard"))
$(cat "$FB_DIR/spans")"
fb_pass "the right answer's tune opened a stream again and was recorded whole, note by note"
