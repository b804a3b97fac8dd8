#!/usr/bin/env bash
# Installs what the game needs, builds it into build/ and starts it. Arguments go to the game.
# User files are kept in the folder you start it from.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"

ensure_packages "${BUILD_PACKAGES[@]}" "${PLAY_PACKAGES[@]}"
choose_build_root
say "building (the first time takes a minute)..."
configure_and_build "$build_root" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFIGGLEBERRY_TESTS=OFF \
    -DFIGGLEBERRY_BENCHMARKS=OFF
exec "$build_root/app/figgleberry" "$@"
