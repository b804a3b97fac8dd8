# Shared set-up for play.sh and test.sh: installs missing Debian packages and builds with CMake.
# Sourced, not run.

# What building the game needs (the font too: the build draws the desktop icon with it).
BUILD_PACKAGES=(cmake g++ make pkg-config libncurses-dev libsdl2-dev libcups2-dev unifont)
# What playing needs beyond the build: the font of the desktop window.
PLAY_PACKAGES=(unifont)
# What the test suite and the benchmarks need: a terminal multiplexer to drive the real binary, a
# print scheduler with a PDF queue and PDF tools, a virtual X display with a window manager (full
# screen is its to grant), input and screenshot tools (and X's test extension for the window
# benchmark), a check of the launcher entry, the test and benchmark libraries, clang's fuzzing
# runtime, and a sound server the sound tests and benchmarks start for themselves.
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev tmux cups cups-client printer-driver-cups-pdf
               poppler-utils xvfb xdotool x11-apps openbox libx11-dev libxtst-dev desktop-file-utils clang
               libclang-rt-14-dev clang-format python3 procps pulseaudio pulseaudio-utils)

# What the browser site needs: Debian's emscripten (its own clang, lld and binaryen; it brings node),
# the font its glyphs are picked from, googletest's sources for the wasm suites, and python3, whose
# web server play.sh starts.
WEB_PACKAGES=(cmake make emscripten unifont googletest python3)
# What the browser tests and benchmarks need beyond it: Debian's chromium, driven by puppeteer-core
# from npm (never a browser download).
WEB_TEST_PACKAGES=(chromium)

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

ensure_packages() {
    local missing
    mapfile -t missing < <(missing_packages "$@")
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
    if ! "${run_as_root[@]}" apt-get update -qq ||
       ! "${run_as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; then
        say "could not install: ${missing[*]}"
        say "try by hand: apt-get install ${missing[*]}"
        exit 1
    fi
}

# configure_and_build DIR [cmake options...]: a quiet build whose log is shown only when it fails.
configure_and_build() {
    local dir=$1
    shift
    local log="$dir.log"
    mkdir -p "$(dirname "$log")"
    if ! { cmake -S "$figgleberry_root" -B "$dir" "$@" && cmake --build "$dir" -j "$(nproc)"; } >"$log" 2>&1; then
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
    mkdir -p "$figgleberry_root/build"
    if ! (cd "$folder" && npm ci --no-audit --no-fund --loglevel=error) >"$figgleberry_root/build/npm.log" 2>&1; then
        tail -n 30 "$figgleberry_root/build/npm.log" >&2
        say "could not install the browser tests' node packages; the whole log is in build/npm.log"
        exit 1
    fi
}

# configure_and_build_web DIR [cmake options...]: the site and, unless turned off, the wasm suites.
configure_and_build_web() {
    local dir=$1
    shift
    configure_and_build "$dir" --preset web "$@"
}
