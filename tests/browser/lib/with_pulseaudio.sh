#!/usr/bin/env bash
# Runs a command with a PulseAudio server of its own (a null sink), as a desktop has: Firefox plays
# Web Audio only through a sound server. Fails when the server does not start.
#   with_pulseaudio.sh COMMAND...
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../e2e/lib/private_pulseaudio.sh"
work=$(mktemp -d)
trap 'stop_private_pulseaudio; rm -rf "$work"' EXIT
start_private_pulseaudio "$work" || { echo "the private PulseAudio server did not start" >&2; exit 1; }
"$@"
