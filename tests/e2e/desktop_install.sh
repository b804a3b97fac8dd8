#!/usr/bin/env bash
# `cmake --install` puts the game, its launcher entry, Nimbo's icon and the guide where a desktop
# looks for them, and `cpack` wraps the same files in a Debian package that depends on what the
# game loads and says where problems are reported. The game's modules (printing, sound, window) go
# where the game looks for them: the same place relative to the binary as in the build folder.
set -euo pipefail
: "${FIGGLEBERRY_BIN:?FIGGLEBERRY_BIN names the game binary}"
build=$(cd "$(dirname "$FIGGLEBERRY_BIN")/.." && pwd)
[ -f "$build/CPackConfig.cmake" ] || { echo "skipped: $build is not the game's build folder"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/usr" >/dev/null
[ -x "$work/usr/bin/figgleberry" ] || fail "no bin/figgleberry"
for name in printing sound window; do
    built_module=$(find "$build" -name "$name.so" -path '*/figgleberry/*' | head -1)
    [ -n "$built_module" ] || fail "the build made no $name module"
    module=$(realpath -m "/usr/bin/$(realpath --relative-to="$(dirname "$FIGGLEBERRY_BIN")" "$built_module")")
    [ -f "$work$module" ] || fail "no $name module at $module, where the installed game looks"
done
entry="$work/usr/share/applications/figgleberry.desktop"
icon="$work/usr/share/icons/hicolor/256x256/apps/figgleberry.png"
[ -f "$entry" ] || fail "no launcher entry"
[ -f "$icon" ] || fail "no icon"
for line in 'Type=Application' 'Exec=figgleberry' 'Icon=figgleberry' 'Terminal=false' 'Categories=Education;Game;'; do
    grep -qxF "$line" "$entry" || fail "the launcher entry lacks $line"
done
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate --no-hints "$entry" || fail "the launcher entry is not valid"
fi

# The icon is 16 cells of the 40-column screen from row 1, column 22: the brown frame's ▓ on its
# edge, the green Board inside, and Nimbo's laughing face in white, its left eye's ▀ at row 6,
# column 26 and the first tooth of the upper row at row 10, column 27.
python3 - "$icon" <<'PYTHON' || fail "the icon is not Nimbo's face"
import struct, subprocess, sys
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
assert data[12:16] == b'IHDR', 'no header first'
width, height, depth, colour = struct.unpack('>IIBB', data[16:26])
assert (width, height, depth, colour) == (256, 256, 8, 2), (width, height, depth, colour)
# netpbm decodes the pixels (and checks the file's checksums on the way).
header, raw = b'P6\n256 256\n255\n', subprocess.run(['pngtopam', sys.argv[1]], check=True, capture_output=True).stdout
assert raw.startswith(header), raw[:20]
raw = raw[len(header):]
def pixel(x, y):
    start = 3 * (y * width + x)
    return raw[start:start + 3].hex()
def cell(row, column):
    return {pixel(x, y) for y in range((row - 1) * 16, row * 16) for x in range((column - 22) * 16, (column - 21) * 16)}
brown, black, green, white = 'aa5500', '000000', '00aa00', 'ffffff'
for row, column in [(1, 22), (1, 30), (16, 37), (8, 22), (8, 37)]:
    assert cell(row, column) == {brown, black}, ('frame', row, column, cell(row, column))
for row, column in [(2, 23), (3, 30), (15, 36)]:
    assert cell(row, column) == {green}, ('board', row, column, cell(row, column))
assert {pixel(x, 5 * 16 + 2) for x in range(64, 80)} == {white}, 'the eye is not lit on top'
assert {pixel(x, 5 * 16 + 13) for x in range(64, 80)} == {green}, 'the eye is lit below'
assert white in cell(10, 27) and green in cell(10, 27), 'no tooth'
PYTHON

cpack -G DEB -B "$work/package" --config "$build/CPackConfig.cmake" >/dev/null
deb=$(ls "$work"/package/figgleberry_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for package in libncursesw6 libsdl2-2.0-0 libcups2 unifont libstdc++6; do
    [[ ", $depends," == *", $package,"* ]] || fail "the package does not depend on $package ($depends)"
done
contents=$(dpkg-deb -c "$deb")
for file in ./usr/bin/figgleberry ".$module" ./usr/share/applications/figgleberry.desktop \
    ./usr/share/icons/hicolor/256x256/apps/figgleberry.png ./usr/share/doc/figgleberry/README.md \
    ./usr/share/doc/figgleberry/docs/desktop.md; do
    grep -qF " $file" <<<"$contents" || fail "the package lacks $file"
done
# Reports go to the issue tracker, and nobody is given an address that reaches no one.
maintainer=$(dpkg-deb -f "$deb" Maintainer)
[[ "$maintainer" != *@* ]] || fail "the package names a mail address as its maintainer: $maintainer"
# A here-string, not a pipe: grep -q leaves at the first match, and under pipefail the writer's
# SIGPIPE would fail the check.
grep -q "issue tracker" <<<"$(dpkg-deb -f "$deb" Description)" || fail "the package does not say where to report problems"
echo "ok: installed and packaged as $(basename "$deb")"
