#!/usr/bin/env bash
# Runs every benchmark of the project and prints its figures:
# bench/run_all.sh [--install-pipewire] [BUILD_DIR] (default build/plain, where test.sh builds them).
# Figures only: nothing here passes or fails. The whole run takes about seven minutes; the window
# benchmarks start a virtual X display of their own, the sound-server benchmarks a PulseAudio
# server and a PipeWire server of their own (PipeWire only if it is installed: the test suite does
# not need it, and --install-pipewire installs it).
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../scripts/setup.sh"
# PipeWire is installed only when asked for: on a desktop, pipewire-pulse takes the place of the
# PulseAudio server from the next login. Without it the PipeWire figures say so and the others
# still come.
if [ "${1:-}" = --install-pipewire ]; then
    shift
    (ensure_packages "${BENCH_PACKAGES[@]}")
elif missing=$(missing_packages "${BENCH_PACKAGES[@]}") && [ -n "$missing" ]; then
    say "the PipeWire figures need $(echo $missing); bench/run_all.sh --install-pipewire installs them"
    say "(on a desktop, pipewire-pulse then serves its sound in place of PulseAudio from the next login)"
fi
build=${1:-$here/../build/plain}
bench="$build/bench"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

run() {
    local title=$1
    shift
    printf '== %s\n' "$title"
    if [ "$1" != python3 ] && [ ! -x "$1" ]; then
        printf '(not built: %s)\n\n' "$1"
        return
    fi
    "$@" || printf '(exited with status %d)\n' $?
    printf '\n'
}

printf 'machine: %s, %s cores, %s\n\n' "$(uname -srm)" "$(nproc)" "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //')"
run "terminal: idle CPU at the main menu" "$bench/terminal/bench_terminal_idle_cpu"
run "terminal: key-to-screen latency" "$bench/terminal/bench_terminal_key_latency"
run "terminal: bytes per typed letter" "$bench/terminal/bench_terminal_keystroke_bytes"
run "terminal: peak resident memory" "$bench/terminal/bench_terminal_peak_memory"
run "speaker: note timing" "$bench/speaker/bench_note_timing"
run "speaker: latency to the first sample" "$bench/speaker/bench_sound_latency"
run "speaker: latency and note timing at a private PulseAudio server" \
    "$here/sound/with_private_pulseaudio.sh" "$bench/speaker/bench_server_latency"
run "speaker: latency and note timing at a private PipeWire server, SDL's default driver" \
    "$here/sound/with_private_pipewire.sh" "$bench/speaker/bench_server_latency"
run "speaker: latency and note timing at a private PipeWire server, SDL's PipeWire driver" \
    "$here/sound/with_private_pipewire.sh" env SDL_AUDIODRIVER=pipewire "$bench/speaker/bench_server_latency"
run "sound server: first screen, opening, idle and memory, with and without a server" \
    python3 "$here/sound/sound_server_bench.py" "$build/app/figgleberry"
run "records: one logged missed problem" "$bench/records/bench_log_missed_problem" "$scratch"
run "printing: missed-problems list of a million lines" "$bench/printing/bench_missed_list"
run "window: key-to-frame latency and idle CPU" "$bench/window/bench_window"
# The browser build's site, in Debian's chromium (test.sh builds it in build/web and installs
# puppeteer-core in tests/browser).
site="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/web/site"
if [ -d "$site" ] && [ -d "$(dirname "${BASH_SOURCE[0]}")/../tests/browser/node_modules/puppeteer-core" ]; then
    run "browser: download size, first frame, key-to-frame latency" \
        "$(command -v node)" "$(dirname "${BASH_SOURCE[0]}")/web/site_bench.js" "$site"
    run "browser: 30 devices of one class pushing to a class folder (Apache mod_dav) at once" \
        "$(command -v node)" "$(dirname "${BASH_SOURCE[0]}")/web/class_folder_bench.js" "$site"
    run "browser: navigation to the game loaded, and the idle menu's CPU (chromium)" \
        "$(command -v node)" "$(dirname "${BASH_SOURCE[0]}")/web/idle_bench.js" "$site"
    run "browser: navigation to the game loaded, and the idle menu's CPU (Firefox ESR)" \
        env FIGGLEBERRY_BROWSER=firefox "$here/../tests/browser/lib/with_pulseaudio.sh" \
        "$(command -v node)" "$(dirname "${BASH_SOURCE[0]}")/web/idle_bench.js" "$site"
else
    printf '== browser\n(not built: build/web/site, or tests/browser/node_modules)\n\n'
fi
