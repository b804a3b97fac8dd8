#!/usr/bin/env bash
# ./play.sh run by an account that does not own the checkout: the build folder and its log are
# that account's own, in its cache, and it is told so; nothing is written into the checkout. A
# folder it cannot build in at all is refused plainly. Needs root, to make the second account.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
sources=$(cd "$here/../.." && pwd)
if [ "$(id -u)" -ne 0 ] || ! command -v useradd >/dev/null 2>&1; then
    echo "SKIP: making a second account needs root and useradd" >&2
    exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/figgleberry-accounts.XXXXXX")
chmod 755 "$work"
account="fbplay$$"
cleanup() {
    userdel "$account" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    [ -s "$work/output" ] && sed 's/^/play.sh: /' "$work/output" >&2
    exit 1
}
useradd --no-create-home --home-dir "$work/home" --shell /bin/bash "$account" || fail "useradd failed"
mkdir -p "$work/home"
chown "$account:" "$work/home"

# A checkout of play.sh and its set-up whose build is a few lines of CMake: the "game" it builds
# tells who built it.
checkout="$work/checkout"
mkdir -p "$checkout/scripts"
cp "$sources/play.sh" "$checkout/"
cp "$sources/scripts/setup.sh" "$checkout/scripts/"
# play.sh builds through the presets.
cp "$sources/CMakePresets.json" "$checkout/"
cat >"$checkout/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.22)
project(play_fixture NONE)
file(WRITE ${CMAKE_BINARY_DIR}/app/figgleberry "#!/bin/sh\necho \"the game, built in ${CMAKE_BINARY_DIR}\"\n")
file(CHMOD ${CMAKE_BINARY_DIR}/app/figgleberry PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
CMAKE
chmod -R go-w "$checkout"
listing() { find "$checkout" -printf '%P %s\n' | sort; }
before=$(listing)

as_account() {
    runuser -u "$account" -- env -i HOME="$work/home" PATH="$PATH" bash "$checkout/play.sh" >"$work/output" 2>&1
}

expect_in_output() {
    grep -qF -- "$1" "$work/output" || fail "play.sh did not say \"$1\""
}

cache_build="$work/home/.cache/figgleberry/build${checkout//\//-}"

# The checkout is root's and read-only to the other account.
as_account || fail "play.sh failed for another account in a read-only checkout"
expect_in_output "the folder $checkout is not writable for you ($account): I build in $cache_build instead."
expect_in_output "the game, built in $cache_build"
[ "$(stat -c %U "$cache_build/build.log")" = "$account" ] || fail "the build log is not the account's own"
[ "$(stat -c %U "$cache_build/CMakeCache.txt")" = "$account" ] || fail "the build folder is not the account's own"
[ "$(listing)" = "$before" ] || fail "play.sh wrote into the checkout"
echo "ok: a read-only checkout is built in the account's own cache"

# A build folder made by the owner, in a checkout the account may write to: still not the account's.
chmod -R a+w "$checkout"
mkdir "$checkout/build"
chmod 777 "$checkout/build"
rm -rf "$cache_build"
as_account || fail "play.sh failed for another account beside the owner's build folder"
expect_in_output "its build folder $checkout/build belongs to root: I build in $cache_build instead."
expect_in_output "the game, built in $cache_build"
[ -z "$(ls -A "$checkout/build")" ] || fail "play.sh wrote into the owner's build folder"
echo "ok: another account's build folder is left alone"

# The owner builds in the checkout as always.
rmdir "$checkout/build"
bash "$checkout/play.sh" >"$work/output" 2>&1 || fail "play.sh failed for the owner"
expect_in_output "the game, built in $checkout/build"
[ -f "$checkout/build/build.log" ] || fail "the owner's build log is not in the build folder"
echo "ok: the owner builds in the checkout's build folder"

# Nowhere to build: the checkout and the home folder are both read-only to the account.
rm -rf "$checkout/build" "$work/home/.cache"
chmod -R go-w "$checkout"
chown root: "$work/home"
chmod 755 "$work/home"
if as_account; then fail "play.sh went on with nowhere to build"; fi
expect_in_output "I cannot build here: the folder $checkout is not writable for you ($account), and $work/home/.cache is not writable either."
expect_in_output "Copy the folder $checkout into your home folder and run ./play.sh there."
echo "ok: with nowhere to build, play.sh says so and stops"
