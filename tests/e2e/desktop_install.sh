#!/usr/bin/env bash
# `cmake --install` puts the game, its launcher entry, Nimbo's icons, the software centre's
# description, the manual page and the guide where a desktop looks for them. The game's modules
# (printing, sound, window) go where the game looks for them: the same place relative to the
# binary as in the build folder. The Debian package is checked by tests/package/check_package.sh.
set -euo pipefail
: "${FIGGLEBERRY_BIN:?FIGGLEBERRY_BIN names the game binary}"
build=$(cd "$(dirname "$FIGGLEBERRY_BIN")/.." && pwd)
[ -f "$build/cmake_install.cmake" ] || { echo "skipped: $build is not the game's build folder"; exit 77; }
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
[ -f "$entry" ] || fail "no launcher entry"
[ -f "$work/usr/share/metainfo/org.figgleberry.figgleberry.metainfo.xml" ] || fail "no AppStream metainfo"
[ -f "$work/usr/share/man/man6/figgleberry.6" ] || fail "no manual page"
for line in 'Type=Application' 'Exec=figgleberry' 'Icon=figgleberry' 'Terminal=false' 'Categories=Education;Math;Game;'; do
    grep -qxF "$line" "$entry" || fail "the launcher entry lacks $line"
done
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate --no-hints "$entry" || fail "the launcher entry is not valid"
fi

# Each icon is 16 cells of the 40-column screen from row 1, column 22, every cell a square of
# SIZE/16 pixels: the brown frame's ▓ on its edge, the green Board inside, and Nimbo's laughing
# face in white, its left eye's ▀ at row 6, column 26 (lit on top, not below) and the first tooth
# of the upper row at row 10, column 27. Lines one pixel thin stay lines at every size: the brow
# at row 4, column 26 and the nose down row 7, column 29.
for size in 48 64 128 256; do
    icon="$work/usr/share/icons/hicolor/${size}x${size}/apps/figgleberry.png"
    [ -f "$icon" ] || fail "no $size-pixel icon"
    python3 - "$icon" "$size" <<'PYTHON' || fail "the $size-pixel icon is not Nimbo's face"
import struct, subprocess, sys
data, size = open(sys.argv[1], 'rb').read(), int(sys.argv[2])
assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
assert data[12:16] == b'IHDR', 'no header first'
width, height, depth, colour = struct.unpack('>IIBB', data[16:26])
assert (width, height, depth, colour) == (size, size, 8, 2), (width, height, depth, colour)
# netpbm decodes the pixels (and checks the file's checksums on the way).
header, raw = b'P6\n%d %d\n255\n' % (size, size), subprocess.run(['pngtopam', sys.argv[1]], check=True, capture_output=True).stdout
assert raw.startswith(header), raw[:20]
raw = raw[len(header):]
side = size // 16
def pixel(x, y):
    start = 3 * (y * width + x)
    return raw[start:start + 3].hex()
def cell_row(row, column, y):
    return {pixel(x, (row - 1) * side + y) for x in range((column - 22) * side, (column - 21) * side)}
def cell(row, column):
    return set().union(*(cell_row(row, column, y) for y in range(side)))
brown, black, green, white = 'aa5500', '000000', '00aa00', 'ffffff'
for row, column in [(1, 22), (1, 30), (16, 37), (8, 22), (8, 37)]:
    assert brown in cell(row, column) and cell(row, column) <= {brown, black}, ('frame', row, column, cell(row, column))
for row, column in [(2, 23), (3, 30), (15, 36)]:
    assert cell(row, column) == {green}, ('board', row, column, cell(row, column))
assert cell_row(6, 26, 0) == {white}, 'the eye is not lit on top'
assert cell_row(6, 26, side - 1) == {green}, 'the eye is lit below'
assert white in cell(10, 27) and green in cell(10, 27), 'no tooth'
assert white in cell(4, 26) and green in cell(4, 26), 'no brow'
assert all(white in cell_row(7, 29, y) for y in range(side)), 'the nose is not a line'
PYTHON
done
echo "ok: installed with its launcher entry, icons, metainfo and manual page"
