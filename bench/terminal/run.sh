#!/usr/bin/env bash
# Prints the terminal backend's figures: bench/terminal/run.sh [BUILD_DIR] (default build/).
set -uo pipefail
build=${1:-$(dirname "$0")/../../build}
for name in idle_cpu key_latency keystroke_bytes peak_memory; do
    "$build/bench/terminal/bench_terminal_$name"
done
