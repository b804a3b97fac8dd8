#!/usr/bin/env bash
# Runs a command with a PipeWire server of its own (pipewire, WirePlumber and pipewire-pulse with a
# null sink, in a temporary folder; no system or user daemon is touched), stopped when the command
# ends: with_private_pipewire.sh COMMAND...
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../tests/e2e/lib/private_pipewire.sh"
pipewire_installed || { echo "(pipewire, wireplumber or pactl is not installed: no figures)"; exit 0; }
work=$(mktemp -d)
trap 'stop_private_pipewire; rm -rf "$work"' EXIT
start_private_pipewire "$work" || { echo "(the private PipeWire server did not start: no figures)"; exit 0; }
"$@"
