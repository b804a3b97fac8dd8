# Shared set-up for play.sh and test.sh: installs missing Debian packages and builds with CMake.
# Sourced, not run.

# What building the game needs (the font too: the build draws the desktop icon with it, and netpbm
# makes the icon's PNG).
BUILD_PACKAGES=(cmake g++ make pkg-config libncurses-dev libsdl2-dev libcups2-dev unifont netpbm)
# What playing needs beyond the build: the font of the desktop window.
PLAY_PACKAGES=(unifont)
# What the test suite and the benchmarks need: a terminal multiplexer to drive the real binary, a
# print scheduler with a PDF queue and PDF tools, a virtual X display with a window manager (full
# screen is its to grant), input and screenshot tools (and X's test extension for the window
# benchmark), a check of the launcher entry, GoogleTest, clang for the fuzz targets (its fuzzing
# runtime is clang_runtime_package's), a sound server the sound tests and benchmarks start for
# themselves, and for the terminals that are not UTF-8 the locale sources (to make a Latin-1
# locale) and a terminal emulator in Python that shows what such a terminal would.
TEST_PACKAGES=(libgtest-dev tmux cups cups-client printer-driver-cups-pdf poppler-utils xvfb xdotool
               x11-apps openbox libx11-dev libxtst-dev desktop-file-utils clang clang-format python3
               pulseaudio pulseaudio-utils locales python3-pyte)

# What only the benchmarks need beyond those: a PipeWire server as desktops run it (pipewire, its
# tools, the WirePlumber session manager and pipewire-pulse), which the sound benchmarks start for
# themselves beside PulseAudio; bench/run_all.sh --install-pipewire installs it. Kept out of the test suite's list: no
# test needs it, and on a desktop with systemd Debian starts pipewire-pulse in place of PulseAudio
# from the next login on.
BENCH_PACKAGES=(pipewire pipewire-bin wireplumber pipewire-pulse pulseaudio-utils)

# What the package check needs: Debian's tools to build a package from its source (debhelper,
# dpkg-dev, fakeroot; devscripts for mk-build-deps and debuild) and Debian's checkers of it
# (lintian, appstream's appstreamcli, man-db and groff for the manual page).
PACKAGE_TEST_PACKAGES=(build-essential debhelper devscripts dpkg-dev fakeroot lintian appstream man-db groff)

# What the browser site needs: Debian's emscripten (its own clang, lld and binaryen; it brings node),
# the font its glyphs are picked from, netpbm for the icon's PNG, googletest's sources for the wasm
# suites, python3, whose web server play.sh starts, and esbuild, which bundles the page's modules
# for the single-file page.
WEB_PACKAGES=(cmake make emscripten unifont netpbm googletest python3 esbuild)
# What the browser tests and benchmarks need beyond it: Debian's chromium and Firefox ESR, driven
# by puppeteer-core from npm (never a browser download), Java for the Nu HTML checker (npm's
# vnu-jar), and Apache httpd with mod_dav as the class folder the tests start for themselves.
# apache2-bin is the server and its modules alone: unlike apache2 it brings no service, so
# installing it never starts the system's own Apache on port 80.
WEB_TEST_PACKAGES=(chromium firefox-esr default-jre-headless apache2-bin)

figgleberry_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

say() { printf 'figgleberry: %s\n' "$*" >&2; }

missing_packages() {
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed'; then
            printf '%s\n' "$package"
        fi
    done
}

# How long to wait for another program's apt or dpkg (unattended-upgrades, a software centre) to
# let go of the package system.
apt_lock_patience=1800

# The process, and its name, that holds one of apt's or dpkg's locks; nothing when none does.
# Their locks are fcntl's, which /proc/locks lists by inode.
apt_lock_holder() {
    local file inode pid
    for file in /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock; do
        inode=$(stat -c %i "$file" 2>/dev/null) || continue
        pid=$(awk -v inode="$inode" '$2 != "->" { split($6, id, ":"); if (id[3] == inode) { print $5; exit } }' /proc/locks)
        if [ -n "$pid" ]; then
            echo "$pid ($(cat "/proc/$pid/comm" 2>/dev/null || echo "another program"))"
            return 0
        fi
    done
    return 1
}

# Says so, and waits, while another program uses the package system.
await_package_system() {
    local holder
    holder=$(apt_lock_holder) || return 0
    say "another program is installing packages (process $holder); I wait for it to finish..."
    local waited=0
    while apt_lock_holder >/dev/null && [ "$waited" -lt "$apt_lock_patience" ]; do
        sleep 1
        waited=$((waited + 1))
    done
}

ensure_packages() {
    local missing
    # Each package once, however many lists name it.
    mapfile -t missing < <(missing_packages "$@" | awk '!seen[$0]++')
    [ ${#missing[@]} -eq 0 ] && return 0
    local run_as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            say "these Debian packages are missing: ${missing[*]}"
            say "I am not root and there is no sudo. Ask an administrator to run:"
            say "  apt-get install ${missing[*]}"
            exit 1
        fi
        run_as_root=(sudo)
    fi
    say "installing Debian packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    # apt waits for the lock itself too, where another program takes it after the look here.
    local apt=("${run_as_root[@]}" apt-get -o DPkg::Lock::Timeout="$apt_lock_patience")
    await_package_system
    if ! "${apt[@]}" update -qq || ! await_package_system ||
       ! "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; then
        say "could not install: ${missing[*]}"
        say "try by hand: apt-get install ${missing[*]}"
        exit 1
    fi
}

# The Debian package of the fuzzing runtime that belongs to the installed clang (libFuzzer and
# the sanitizers' libraries come with each clang version's own).
clang_runtime_package() {
    local major
    major=$(clang -dumpversion | cut -d. -f1)
    echo "libclang-rt-$major-dev"
}

# Sets build_root to where this account builds this checkout: its build/ folder when that is ours
# or can be made, else a folder in our own cache. What one account leaves in another's build
# folder stops the other's next build, and a checkout may be read-only to all but its owner.
choose_build_root() {
    build_root="$figgleberry_root/build"
    local reason
    if [ -e "$build_root" ] && ! { [ -O "$build_root" ] && [ -w "$build_root" ]; }; then
        reason="its build folder $build_root belongs to $(stat -c %U "$build_root")"
    elif [ ! -e "$build_root" ] && ! [ -w "$figgleberry_root" ]; then
        reason="the folder $figgleberry_root is not writable for you ($(id -un))"
    else
        return 0
    fi
    local cache=${XDG_CACHE_HOME:-${HOME:-/nonexistent}/.cache}
    # One build folder per checkout: a build folder knows the sources it was made from.
    build_root="$cache/figgleberry/build${figgleberry_root//\//-}"
    if ! mkdir -p "$build_root" 2>/dev/null || ! [ -w "$build_root" ]; then
        say "I cannot build here: $reason, and $cache is not writable either."
        say "Copy the folder $figgleberry_root into your home folder and run ./play.sh there."
        exit 1
    fi
    say "$reason: I build in $build_root instead."
}

# Passes the build's output on, and says $build_note the first time a line of it shows that
# something is built (the whole configure, for a build folder that has none yet).
announce_building() {
    local line said=${1:-}
    while IFS= read -r line; do
        printf '%s\n' "$line"
        if [ -z "$said" ] && [[ $line =~ ^\[\ *[0-9]+%\]\ (Building|Linking|Generating)|^\[[0-9]+/[0-9]+\]\  ]]; then
            [ -z "${build_note:-}" ] || say "$build_note"
            said=yes
        fi
    done
}

# Holds the lock of build folder DIR on file descriptor build_lock: two builds in one folder
# break each other's files and write one log, mixed.
lock_build_folder() {
    local dir=$1
    exec {build_lock}>"$dir/.build.lock"
    if ! flock -n "$build_lock"; then
        say "another ./play.sh or ./test.sh is building in $dir; I wait for it..."
        flock "$build_lock"
    fi
}

# configure_and_build DIR [cmake options...]: a quiet build whose log, in DIR, is shown only when
# it fails; one at a time in DIR. With build_note set, says it once something is being built.
configure_and_build() {
    local dir=$1
    shift
    local log="$dir/build.log"
    mkdir -p "$dir"
    lock_build_folder "$dir"
    local fresh=
    [ -e "$dir/CMakeCache.txt" ] || fresh=yes
    [ -z "$fresh" ] || [ -z "${build_note:-}" ] || say "$build_note"
    # The pipeline fails when the build does: play.sh and test.sh run with pipefail.
    local built=yes
    { cmake -S "$figgleberry_root" -B "$dir" "$@" &&
        cmake --build "$dir" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"; } 2>&1 | announce_building "$fresh" >"$log" ||
        built=
    flock -u "$build_lock"
    exec {build_lock}>&-
    if [ -z "$built" ]; then
        tail -n 60 "$log" >&2
        say "the build failed; the whole log is in $log"
        exit 1
    fi
}

# npm comes with some builds of node and as a package of its own with Debian's.
ensure_npm() {
    command -v npm >/dev/null 2>&1 || ensure_packages npm
}

# The browser tests' own node packages, exactly as package-lock.json lists them.
install_browser_driver() {
    ensure_npm
    local folder="$figgleberry_root/tests/browser"
    mkdir -p "$build_root"
    if ! (cd "$folder" && npm ci --no-audit --no-fund --loglevel=error) >"$build_root/npm.log" 2>&1; then
        tail -n 30 "$build_root/npm.log" >&2
        say "could not install the browser tests' node packages; the whole log is in $build_root/npm.log"
        exit 1
    fi
}

# configure_and_build_web DIR [cmake options...]: the site and, unless turned off, the wasm suites.
configure_and_build_web() {
    local dir=$1
    shift
    configure_and_build "$dir" --preset web "$@"
}
