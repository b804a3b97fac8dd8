#!/usr/bin/env bash
# Installs what the game needs, builds it into build/ and starts it. Arguments go to the game.
# User files are kept in the folder you start it from.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"

ensure_packages "${BUILD_PACKAGES[@]}" "${PLAY_PACKAGES[@]}"
say "building (the first time takes a minute)..."
build_preset default
exec "$figgleberry_root/build/app/figgleberry" "$@"
