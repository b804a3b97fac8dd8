#!/usr/bin/env bash
# Builds the Debian package from a copy of the sources with dpkg-buildpackage, as a Debian
# maintainer would, and lets Debian's own checkers judge it: lintian (pedantic; any error or
# warning fails), appstreamcli (strict), desktop-file-validate and man. Then it installs the
# package with apt into a throw-away copy of this machine's root, plays it there as installed
# (installed_game.sh) and purges it again: nothing of it may stay behind.
#   tests/package/check_package.sh WORK_DIR
# WORK_DIR is emptied first; the built packages stay there afterwards.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
work=${1:?usage: check_package.sh WORK_DIR}
fail() { echo "FAIL: $*" >&2; exit 1; }
step() { printf 'package: %s\n' "$*" >&2; }

# What the project's own build installs (scripts/setup.sh) must be in Build-Depends, or be
# build-essential's, so that `apt-get build-dep ./` on a clean machine brings everything the build uses.
step "Build-Depends against scripts/setup.sh"
source "$root/scripts/setup.sh"
build_depends=$(awk '/^Build-Depends:/ { on = 1; sub(/^Build-Depends:/, ""); print; next }
                     on && /^[ \t]/ { print; next } { on = 0 }' "$root/debian/control" |
    tr ',|' '\n\n' | sed 's/^[ \t]*//; s/[ (].*//' | grep -v '^$' | sort -u)
provided=$(for package in $build_depends; do
    dpkg-query -W -f='${Provides}\n' "$package" 2>/dev/null | tr ',' '\n' | sed 's/^ *//; s/ .*//'
done)
for package in "${BUILD_PACKAGES[@]}"; do
    case $package in g++ | gcc | make | libc6-dev) continue ;; esac
    grep -qxF "$package" <<<"$build_depends"$'\n'"$provided" ||
        fail "scripts/setup.sh builds with $package, which debian/control's Build-Depends lacks"
done

case $(realpath -m "$work") in
    / | "$root" | "${HOME:-/}") fail "$work is no folder to empty for the package check" ;;
esac
rm -rf "$work"
mkdir -p "$work/source"
work=$(cd "$work" && pwd)

# A copy of what the checkout holds (changes not yet committed too), without its build folders,
# so that the package's build meets nothing of the test run's own.
source_tree="$work/source/figgleberry"
mkdir "$source_tree"
if git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
    git -C "$root" ls-files -z --cached --others --exclude-standard |
        (cd "$root" && while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done) |
        (cd "$root" && tar -c --null -T -) | tar -x -C "$source_tree"
else
    (cd "$root" && tar -c --exclude=./build --exclude=node_modules .) | tar -x -C "$source_tree"
fi

step "dpkg-buildpackage -us -uc -b in $source_tree"
if ! (cd "$source_tree" && DEB_BUILD_OPTIONS="parallel=4${DEB_BUILD_OPTIONS:+ $DEB_BUILD_OPTIONS}" \
        dpkg-buildpackage -us -uc -b) >"$work/build.log" 2>&1; then
    tail -n 60 "$work/build.log" >&2
    fail "dpkg-buildpackage failed; the whole log is in $work/build.log"
fi
version=$(cd "$source_tree" && dpkg-parsechangelog -S Version)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
deb="$work/source/figgleberry_${version}_${arch}.deb"
changes="$work/source/figgleberry_${version}_${arch}.changes"
[ -f "$deb" ] && [ -f "$changes" ] || fail "dpkg-buildpackage made no $deb and $changes"

step "lintian --pedantic on the .changes and the .deb"
lintian --pedantic --info --fail-on error,warning "$changes" "$deb" >"$work/lintian.log" 2>&1 || {
    cat "$work/lintian.log" >&2
    fail "lintian finds errors or warnings"
}
# Shown for the reader: what lintian only remarks on (info, pedantic) does not fail the build.
grep -E '^[IPX]:' "$work/lintian.log" >&2 || true

unpacked="$work/unpacked"
dpkg-deb -x "$deb" "$unpacked"

step "appstreamcli validate --strict"
metainfo=("$unpacked"/usr/share/metainfo/*.metainfo.xml)
[ ${#metainfo[@]} -eq 1 ] && [ -f "${metainfo[0]}" ] || fail "the package holds no one metainfo file"
appstreamcli validate --strict --no-net "${metainfo[0]}" || fail "appstreamcli finds the metainfo invalid"
# The component launches the entry the package installs.
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "${metainfo[0]}")
entry="$unpacked/usr/share/applications/$launchable"
[ -n "$launchable" ] && [ -f "$entry" ] || fail "the metainfo launches '$launchable', which the package does not hold"

step "desktop-file-validate"
report=$(desktop-file-validate --no-hints "$entry" 2>&1) || fail "the launcher entry is not valid: $report"
[ -z "$report" ] || fail "desktop-file-validate warns: $report"

step "the manual page under man --warnings and groff -ww"
page="$unpacked/usr/share/man/man6/figgleberry.6.gz"
[ -f "$page" ] || fail "no manual page figgleberry(6)"
warnings=$( { MANWIDTH=80 man --warnings -l "$page" >"$work/manual.txt"; } 2>&1) || fail "man cannot show the page: $warnings"
[ -z "$warnings" ] || fail "man warns about the page: $warnings"
warnings=$(zcat "$page" | groff -ww -z -man 2>&1) && [ -z "$warnings" ] || fail "groff warns about the page: $warnings"

# --help and the manual page tell the same: the options, the menu's letters, the printing
# variables and the exit statuses. Each side's list is read from its own text.
step "--help and the manual page say the same things"
help=$("$unpacked/usr/bin/figgleberry" --help) || fail "figgleberry --help failed"
section() { awk -v name="$1" '/^[A-Z][A-Z ]*$/ { inside = ($0 == name); next } inside' "$work/manual.txt"; }
# The matches of a pattern, one list in sorted order.
matches() { grep -oE -- "$1" | tr -d ' ' | sort -u | paste -sd ' '; }
compare() {
    local what=$1 from_help=$2 from_page=$3
    [ -n "$from_help" ] || fail "--help names no $what"
    [ "$from_help" = "$from_page" ] || fail "$what: --help says '$from_help', the manual page '$from_page'"
}
compare "options" "$(matches '^ +--[a-z]+' <<<"$help")" "$(section OPTIONS | matches '^ {7}--[a-z]+')"
compare "menu letters" "$(sed -n '/a letter chooses/,/^$/p' <<<"$help" | matches '\b[A-Z]\b')" \
    "$(section KEYS | matches '^ {7}[A-Z]( |$)')"
compare "printing variables" "$(matches 'LPDEST|PRINTER' <<<"$help")" "$(section ENVIRONMENT | matches 'LPDEST|PRINTER')"
compare "exit statuses" "$(sed -n '/Exit status/,/^$/p' <<<"$help" | matches '\b[0-9]+(\+N)?\b')" \
    "$(section 'EXIT STATUS' | matches '^ {7}[0-9]+(\+N)?')"

# The version is written down in four places; the binary's own (CMake's) is compared with the
# package's in the throw-away root.
step "one version in debian/changelog, the metainfo's newest release and the manual page"
release=$(grep -o -m1 '<release version="[^"]*"' "${metainfo[0]}" | cut -d'"' -f2)
[ "$release" = "$version" ] || fail "the metainfo's newest release is $release, the package's version $version"
title=$(zcat "$page" | sed -n 's/^\.TH .*"figgleberry \([^"]*\)".*/\1/p')
[ "$title" = "$version" ] || fail "the manual page is of version '$title', the package of $version"

step "installing, playing and purging it in a throw-away root"
status=0
"$here/throwaway_root.sh" "$work/root" "$deb" "$here/installed_game.sh" "$root/tests/e2e/lib" || status=$?
if [ "$status" -eq 77 ]; then
    echo "ok: $(basename "$deb") built and checked; NOT installed (see above)"
    exit 0
fi
[ "$status" -eq 0 ] || fail "the package does not work as installed, or its purge left something behind"
echo "ok: $(basename "$deb") built, checked, installed, played and purged"
