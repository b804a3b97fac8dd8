#!/usr/bin/env bash
# Installing missing packages while another program holds dpkg's lock (unattended-upgrades on a
# new desktop): the set-up says that it waits, waits for the lock, and names each package once.
# The lock held is a file of the test's own, put in place of dpkg's in a private mount namespace,
# so that no other program on this machine waits for it. Needs root, unshare and apt-get.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
sources=$(cd "$here/../.." && pwd)
if [ "$(id -u)" -ne 0 ] || ! command -v unshare >/dev/null || ! command -v apt-get >/dev/null ||
    ! command -v python3 >/dev/null || [ ! -e /var/lib/dpkg/lock-frontend ]; then
    echo "SKIP: needs root, unshare, python3 and apt-get with its lock" >&2
    exit 77
fi
unshare -m true 2>/dev/null || { echo "SKIP: no private mount namespace here" >&2; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/figgleberry-apt.XXXXXX")
holder=
trap 'kill "$holder" 2>/dev/null || true; wait; rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    sed 's/^/set-up: /' "$work/output" >&2
    exit 1
}

: >"$work/lock-frontend"
held_seconds=4
python3 -c '
import fcntl, sys, time
with open(sys.argv[1], "w") as lock:
    fcntl.lockf(lock, fcntl.LOCK_EX)
    open(sys.argv[2], "w").close()
    time.sleep(float(sys.argv[3]))
' "$work/lock-frontend" "$work/held" "$held_seconds" &
holder=$!
for _ in $(seq 100); do [ -e "$work/held" ] && break; sleep 0.05; done
[ -e "$work/held" ] || fail "the lock could not be taken"

package=figgleberry-test-no-such-package
started=$(date +%s)
status=0
unshare -m bash -c '
    mount --bind "$1/lock-frontend" /var/lib/dpkg/lock-frontend
    source "$2/scripts/setup.sh"
    ensure_packages "$3" "$3"
' setup "$work" "$sources" "$package" >"$work/output" 2>&1 || status=$?
waited=$(($(date +%s) - started))

[ "$status" = 1 ] || fail "the set-up ended with $status, not 1, for a package that does not exist"
grep -q "I wait for it" "$work/output" || fail "the set-up did not say that it waits for the lock"
if grep -qi "could not get lock" "$work/output"; then fail "apt gave up on the lock"; fi
[ "$waited" -ge "$held_seconds" ] || fail "the set-up ended after $waited s, before the lock was let go"
grep -qx "figgleberry: could not install: $package" "$work/output" ||
    fail "the failure does not name the package once: $(grep 'could not install' "$work/output")"
echo "ok: the set-up waits for dpkg's lock and says so, and names each package once"
