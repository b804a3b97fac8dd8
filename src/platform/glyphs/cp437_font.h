#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <stdexcept>
#include <vector>

namespace figgleberry {

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;

// One 8x16 bitmap per code page 437 code; bit 7 of a row is the leftmost pixel.
struct Cp437Font {
    using Glyph = std::array<std::uint8_t, kGlyphHeight>;
    std::array<Glyph, 256> glyphs{};

    bool pixel(std::uint8_t code, int x, int y) const { return (glyphs[code][y] >> (kGlyphWidth - 1 - x)) & 1; }
};

// The font could not be found or read: the message says what was looked for and how to get it.
struct FontError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Picks the glyphs of code page 437 out of a GNU Unifont .hex stream ("0041:0000...": code point,
// colon, 32 hex digits for a half-width glyph). Throws FontError naming a glyph that is missing.
Cp437Font readUnifontHex(std::istream& hex, const std::filesystem::path& source);

// Where Debian's unifont package puts unifont.hex, under each data folder of XDG_DATA_DIRS, then
// under /usr/local/share and /usr/share where the list leaves them out.
std::vector<std::filesystem::path> unifontSearchPath();

// Loads the first file of `candidates` that exists and is whole; FontError when none is.
Cp437Font loadUnifont(const std::vector<std::filesystem::path>& candidates);

}  // namespace figgleberry
