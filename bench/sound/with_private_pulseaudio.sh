#!/usr/bin/env bash
# Runs a command with a PulseAudio server of its own (a null sink, in a temporary folder; no system
# or user daemon is touched), stopped when the command ends: with_private_pulseaudio.sh COMMAND...
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../tests/e2e/lib/private_pulseaudio.sh"
command -v pulseaudio >/dev/null 2>&1 || { echo "(pulseaudio is not installed: no figures)"; exit 0; }
work=$(mktemp -d)
trap 'stop_private_pulseaudio; rm -rf "$work"' EXIT
start_private_pulseaudio "$work" || { echo "(the private PulseAudio server did not start: no figures)"; exit 0; }
"$@"
