#!/usr/bin/env bash
# Run as root in a throw-away root (throwaway_root.sh): installs the package with apt as a family
# would, and checks that the game works as installed: `figgleberry` from the PATH plays in a
# terminal and its information screen points to the installed guide, the launcher entry's Exec
# line opens the window, `man 6 figgleberry` opens the page. Then `apt purge` must take away
# every path the package installed.
#   installed_game.sh PACKAGE.deb
set -euo pipefail
deb=$1
lib=$(cd "$(dirname "${BASH_SOURCE[0]}")/lib" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)

# Every path the package must install; after the purge none of them may be left.
installed_paths=(
    /usr/bin/figgleberry
    "/usr/lib/$multiarch/figgleberry/printing.so"
    "/usr/lib/$multiarch/figgleberry/sound.so"
    "/usr/lib/$multiarch/figgleberry/window.so"
    "/usr/lib/$multiarch/figgleberry"
    /usr/share/applications/figgleberry.desktop
    /usr/share/metainfo/org.figgleberry.figgleberry.metainfo.xml
    /usr/share/icons/hicolor/48x48/apps/figgleberry.png
    /usr/share/icons/hicolor/64x64/apps/figgleberry.png
    /usr/share/icons/hicolor/128x128/apps/figgleberry.png
    /usr/share/icons/hicolor/256x256/apps/figgleberry.png
    /usr/share/man/man6/figgleberry.6.gz
    /usr/share/doc/figgleberry/README.md
    /usr/share/doc/figgleberry/copyright
    /usr/share/doc/figgleberry/changelog.gz
    /usr/share/doc/figgleberry/docs/desktop.md
    /usr/share/doc/figgleberry/docs
    /usr/share/doc/figgleberry
)

apt-get install -y -qq --no-install-recommends "$deb" >/tmp/apt-install.log 2>&1 ||
    { cat /tmp/apt-install.log >&2; fail "apt could not install $deb"; }
for path in "${installed_paths[@]}"; do
    [ -e "$path" ] || fail "the package did not install $path"
done
mapfile -t owned < <(dpkg-query -L figgleberry)
echo "ok: installed ${#owned[@]} paths"

[ "$(command -v figgleberry)" = /usr/bin/figgleberry ] || fail "figgleberry is not the installed one on the PATH"
[ "$(figgleberry --version)" = "figgleberry $(dpkg-query -W -f='${Version}' figgleberry)" ] ||
    fail "figgleberry --version does not say the package's version"
[ "$(man -w 6 figgleberry)" = /usr/share/man/man6/figgleberry.6.gz ] || fail "man does not find figgleberry(6)"
MANPAGER=cat MANWIDTH=80 man 6 figgleberry 2>/dev/null | grep -q 'figgleberry - arithmetic drill game for young children' ||
    fail "man 6 figgleberry does not show the page"
echo "ok: figgleberry on the PATH and man 6 figgleberry"

# In a terminal, from the PATH: the information screen sends the reader to the installed guide.
(
    export FIGGLEBERRY_BIN=figgleberry
    source "$lib/tmux_session.sh"
    fb_start_at_menu Ann 20
    fb_type "i"
    fb_keys Enter
    fb_game_at "Read README.md in" 7 3
    fb_game_at "/usr/share/doc/" 8 3
    fb_game_at "figgleberry/" 9 3
    fb_keys Enter
    fb_game_at "what would you like to do?" 17 11
    fb_leave_with_escape
    fb_pass "figgleberry plays in a terminal and points to /usr/share/doc/figgleberry/"
)

# From the menu: the launcher entry's Exec line, with no terminal, opens the window and keeps the
# players' files in the home folder.
(
    export FIGGLEBERRY_BIN=/usr/bin/figgleberry
    source "$lib/window_game.sh"
    require_tools Xvfb xdotool
    start_virtual_display "$work" || fail "Xvfb did not start"
    exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/figgleberry.desktop)
    read -r -a command <<<"$exec_line"
    start_window_game / "${command[@]}"
    await_game_window
    [ "$(readlink "/proc/$game/cwd")" = "$HOME" ] || fail "the game from the menu does not keep its files in $HOME"
    echo "PASS: the launcher entry's Exec line ($exec_line) opens the window"
)

apt-get purge -y -qq figgleberry >/tmp/apt-purge.log 2>&1 || { cat /tmp/apt-purge.log >&2; fail "apt could not purge figgleberry"; }
[ -z "$(dpkg-query -W -f='${db:Status-Status}' figgleberry 2>/dev/null | grep -v not-installed)" ] ||
    fail "dpkg still knows figgleberry after the purge"
for path in "${installed_paths[@]}"; do
    [ ! -e "$path" ] || fail "the purge left $path behind"
done
# What the package shared with others (/usr/share/icons/hicolor/48x48/apps and the like) stays;
# dpkg lists the root itself as "/.".
for path in "${owned[@]}"; do
    [ "$path" = /. ] || [ ! -e "$path" ] || dpkg-query -S "$path" >/dev/null 2>&1 || fail "the purge left $path behind"
done
echo "ok: purged, nothing of the package left"
