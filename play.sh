#!/usr/bin/env bash
# Installs what the game needs, builds it into build/ and starts it. Arguments go to the game.
# User files are kept in the folder you start it from.
#   ./play.sh --web [--port N]   builds the site into build/web/site/ and serves it on
#                                http://localhost:8080/ (or port N) for a browser on this computer.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"

serve_site() {
    local port=8080
    while [ $# -gt 0 ]; do
        case "$1" in
            --port) [ $# -ge 2 ] || { say "usage: ./play.sh --web [--port N]"; exit 2; }; port=$2; shift 2 ;;
            *) say "usage: ./play.sh --web [--port N]"; exit 2 ;;
        esac
    done
    ensure_packages "${WEB_PACKAGES[@]}"
    choose_build_root
    build_note="building the site (the first time takes a few minutes)..." \
        configure_and_build_web "$build_root/web" -DFIGGLEBERRY_TESTS=OFF
    say "open http://localhost:$port/ in a web browser; Ctrl-C here stops serving"
    say "(to put the game on a web site, copy the folder $build_root/web/site/ to it: see docs/web.md)"
    exec python3 -m http.server --bind 127.0.0.1 --directory "$build_root/web/site" "$port"
}

if [ "${1:-}" = "--web" ]; then
    shift
    serve_site "$@"
fi

ensure_packages "${BUILD_PACKAGES[@]}" "${PLAY_PACKAGES[@]}"
choose_build_root
build_note="building (the first time takes a minute)..." configure_and_build "$build_root" --preset default
exec "$build_root/app/figgleberry" "$@"
