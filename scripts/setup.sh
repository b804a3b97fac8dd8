# Shared set-up for play.sh and test.sh: installs missing Debian packages and builds with CMake.
# Sourced, not run.

# What building the game needs (the font and libpng too: the build draws the desktop icon with the
# font and writes it with libpng).
BUILD_PACKAGES=(cmake g++ make pkg-config libncurses-dev libsdl2-dev libcups2-dev libpng-dev unifont)
# What playing needs beyond the build: the font of the desktop window.
PLAY_PACKAGES=(unifont)
# What the test suite and the benchmarks need: a terminal multiplexer to drive the real binary, a
# print scheduler with a PDF queue and PDF tools, a virtual X display with a window manager (full
# screen is its to grant), input and screenshot tools (and X's test extension for the window
# benchmark), a check of the launcher entry, GoogleTest, clang for the fuzz targets (its fuzzing
# runtime is clang_runtime_package's), and a sound server the sound tests and benchmarks start
# for themselves.
TEST_PACKAGES=(libgtest-dev tmux cups cups-client printer-driver-cups-pdf poppler-utils xvfb xdotool
               x11-apps openbox libx11-dev libxtst-dev desktop-file-utils clang clang-format python3
               pulseaudio pulseaudio-utils)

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

# The Debian package of the fuzzing runtime that belongs to the installed clang (libFuzzer and
# the sanitizers' libraries come with each clang version's own).
clang_runtime_package() {
    local major
    major=$(clang -dumpversion | cut -d. -f1)
    echo "libclang-rt-$major-dev"
}

# build_preset PRESET [cmake options...]: configures and builds one of CMakePresets.json's presets,
# quietly; the log is shown only when it fails.
build_preset() {
    local preset=$1
    shift
    local log="$figgleberry_root/build/$preset.log"
    mkdir -p "$(dirname "$log")"
    if ! (cd "$figgleberry_root" && cmake --preset "$preset" "$@" && cmake --build --preset "$preset" -j "$(nproc)") \
        >"$log" 2>&1; then
        tail -n 60 "$log" >&2
        say "the build failed; the whole log is in $log"
        exit 1
    fi
}
