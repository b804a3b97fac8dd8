#pragma once

#include <array>
#include <cstdint>

namespace figgleberry {

// One character cell of the text screen: a code page 437 code and the VGA attribute byte
// (bits 0-3 foreground, 4-6 background, 7 blink).
struct Cell {
    std::uint8_t glyph = ' ';
    std::uint8_t attribute = 0x07;

    friend bool operator==(const Cell&, const Cell&) = default;
};

constexpr int kScreenRows = 25;
constexpr int kMaxColumns = 80;

// The cell grid that the Console writes and the displays show. Rows and columns are 1-based
// in every accessor, as the screen tables are.
struct ScreenBuffer {
    int width = 80;
    std::array<std::array<Cell, kMaxColumns>, kScreenRows> cells{};

    Cell& at(int row, int column) { return cells[row - 1][column - 1]; }
    const Cell& at(int row, int column) const { return cells[row - 1][column - 1]; }
};

// Packs a colour pair: foregrounds 16 to 31 are 0 to 15 blinking; the background takes 3 bits.
constexpr std::uint8_t attributeOf(int foreground, int background) {
    return static_cast<std::uint8_t>((background % 8) * 16 + foreground % 16 + (foreground >= 16 ? 0x80 : 0));
}
constexpr int foregroundOf(std::uint8_t attribute) {
    return attribute & 0x0F;
}
constexpr int backgroundOf(std::uint8_t attribute) {
    return (attribute >> 4) & 0x07;
}
constexpr bool blinks(std::uint8_t attribute) {
    return (attribute & 0x80) != 0;
}

}  // namespace figgleberry
