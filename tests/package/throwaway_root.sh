#!/usr/bin/env bash
# Runs SCRIPT as root in a throw-away copy of this machine's root: an overlay whose lower layer is
# the real root, never written, and whose upper layer takes every change, in a mount namespace of
# its own that ends with the script, so nothing reaches the real system. Its /tmp is empty but for
# /tmp/package, which holds the package, the script and the end-to-end tests' helpers (lib/).
# After the script, every file the upper layer holds must be bookkeeping (dpkg's and apt's
# records, caches, logs): anything else was left behind.
#   throwaway_root.sh WORK_DIR PACKAGE.deb SCRIPT E2E_LIB
set -euo pipefail
work=$1 deb=$2 script=$3 lib=$4
if [ "$(id -u)" -ne 0 ]; then
    if sudo -n true 2>/dev/null; then
        exec sudo -n "$0" "$@"
    fi
    echo "SKIP: installing into a throw-away root needs root (or sudo without a password)" >&2
    exit 77
fi
mkdir -p "$work"
work=$(cd "$work" && pwd)

# What the upper layer may hold after a purge: what dpkg, apt and debconf note down and log, the
# caches of man-db (formatted pages it drops itself) and apt, and what the triggers of other
# packages (the icon theme, the menu's desktop database) bring up to date.
bookkeeping='^var/lib/(dpkg|apt)/|^var/cache/(apt|debconf|man)/|^var/log/(apt/|dpkg\.log$)|^usr/share/icons/hicolor/icon-theme\.cache$|^usr/share/applications/mimeinfo\.cache$'

export work deb script lib bookkeeping
unshare --mount --propagation private -- bash -euo pipefail -c '
    layers="$work/layers"
    mkdir -p "$layers"
    mount -t tmpfs figgleberry-layers "$layers"
    mkdir "$layers/upper" "$layers/scratch" "$layers/root"
    mount -t overlay figgleberry-root -o "lowerdir=/,upperdir=$layers/upper,workdir=$layers/scratch" "$layers/root"
    new=$layers/root
    mount --rbind /dev "$new/dev"
    mount -t proc proc "$new/proc"
    mount -t tmpfs figgleberry-tmp "$new/tmp"
    mkdir -p "$new/tmp/package" "$new/tmp/home"
    cp "$deb" "$script" "$new/tmp/package/"
    cp -r "$lib" "$new/tmp/package/lib"
    status=0
    chroot "$new" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        HOME=/tmp/home LANG=C.UTF-8 TERM=xterm DEBIAN_FRONTEND=noninteractive \
        bash "/tmp/package/$(basename "$script")" "/tmp/package/$(basename "$deb")" || status=$?
    [ "$status" -eq 0 ] || { echo "FAIL: $(basename "$script") ended with status $status" >&2; exit 1; }
    left=$(cd "$layers/upper" && find . ! -type d -printf "%P\n" | grep -vE "$bookkeeping" || true)
    [ -z "$left" ] || { printf "FAIL: after the purge the system holds what it did not before:\n%s\n" "$left" >&2; exit 1; }
'
