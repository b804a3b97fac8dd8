#!/usr/bin/env bash
# Installs the build and test tools, checks that the sources match .clang-format and that every
# include in src/ runs down the line of layers, then builds and runs the whole suite twice through
# the CMake presets, warnings as errors both times: once plain (ci) and once under
# AddressSanitizer and UndefinedBehaviorSanitizer (sanitized), and the suites of the parts with
# threads of their own once more under ThreadSanitizer (tsan). Then the fuzz targets run for a
# bounded time each in a clang build (fuzz). Last, the browser build (web): the
# platform-independent suites as wasm under node, and the site end to end in Debian's chromium.
# After the plain suite, the Debian package is built from a copy of the sources, judged by Debian's
# checkers, installed, played and purged in a throw-away root (tests/package/check_package.sh).
# `--long` runs the fuzzers and the soak far longer.
# Exits non-zero on any failure.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"

# The soak plays a million keys in the plain build, and a fifth of that under the slower sanitizers.
fuzz_seconds=20
soak_keys=1000000
case "${1:-}" in
    --long) fuzz_seconds=900 soak_keys=20000000 ;;
    "") ;;
    *) say "usage: ./test.sh [--long]"; exit 2 ;;
esac

ensure_packages "${BUILD_PACKAGES[@]}" "${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WEB_PACKAGES[@]}" \
    "${WEB_TEST_PACKAGES[@]}" "${PACKAGE_TEST_PACKAGES[@]}"
ensure_packages "$(clang_runtime_package)"

check_format() {
    say "checking the format of the sources against .clang-format"
    local sources
    mapfile -t sources < <(cd "$figgleberry_root" && find src app web desktop recording tests bench -name '*.cpp' -o -name '*.h')
    (cd "$figgleberry_root" && clang-format --dry-run --Werror "${sources[@]}")
}

# run_suite NAME PRESET [cmake options...]: builds one preset of CMakePresets.json, as a build by
# hand does (see README), in the build folder NAME, and runs its tests.
run_suite() {
    local name=$1 preset=$2
    shift 2
    local dir="$build_root/$name"
    say "building the $name suite ($preset preset) in $dir"
    configure_and_build "$dir" --preset "$preset" "$@"
    say "running the $name suite"
    ctest --test-dir "$dir" --output-on-failure --timeout 600 -j "$(nproc)"
}

run_web_suite() {
    local dir="$build_root/web"
    install_browser_driver
    say "building the browser site and the wasm suites in $dir"
    configure_and_build_web "$dir" -DFIGGLEBERRY_TESTS=ON
    say "running the wasm suites under node and the site in chromium"
    ctest --test-dir "$dir" --output-on-failure --timeout 600 -j "$(nproc)"
}

check_package() {
    say "building the Debian package from source and checking it in $build_root/package"
    "$figgleberry_root/tests/package/check_package.sh" "$build_root/package"
}

check_layers() {
    say "checking that every include in src/ runs down the line of layers"
    "$figgleberry_root/scripts/check_layers.sh" "$figgleberry_root"
}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
export LSAN_OPTIONS="suppressions=$figgleberry_root/tests/lsan_suppressions.txt:print_suppressions=0"
check_format
check_layers
choose_build_root
FIGGLEBERRY_SOAK_KEYS=$soak_keys run_suite plain ci
check_package
FIGGLEBERRY_SOAK_KEYS=$((soak_keys / 5)) run_suite sanitized sanitized
run_suite tsan tsan
run_suite fuzz fuzz -DFIGGLEBERRY_FUZZ_SECONDS="$fuzz_seconds"
run_web_suite
say "all tests passed"
