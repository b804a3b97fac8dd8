/*
 * Compares the scripted screen with expected text and colours, row by row, with rows counted from
 * 1. The text searches look within single rows, so a text that wraps onto the next row is not
 * found.
 */
#include "support/screen_check.h"

#include <gtest/gtest.h>

namespace figgleberry::testing {

const std::vector<ColourKey>& boardLegend() {
    // Built once on first use and kept until the program ends, so the returned reference can serve
    // as a default argument.
    static const std::vector<ColourKey> legend{
        {'b', 6, 0}, {'g', 2, 0}, {'W', 15, 2}, {'L', 10, 2}, {'Y', 14, 2}, {'C', 11, 2},
        {'d', 8, 2}, {'u', 1, 0}, {'y', 14, 0}, {'k', 7, 0},  {'*', 31, 2}, {'S', 0, 2},
    };
    return legend;
}

bool rowShows(const ScreenBuffer& screen, int row, std::string_view text) {
    return glyphRow(screen, row).find(text) != std::string::npos;
}

bool screenShows(const ScreenBuffer& screen, std::string_view text) {
    for (int row = 1; row <= kScreenRows; ++row) {
        if (rowShows(screen, row, text)) {
            return true;
        }
    }
    return false;
}

void expectRows(const ScreenBuffer& screen, int firstRow, const std::vector<std::string>& glyphs,
                const std::vector<std::string>& colours, const std::vector<ColourKey>& legend) {
    // Stops here on unequal sizes, because the loop indexes `colours` by the length of `glyphs`.
    ASSERT_EQ(glyphs.size(), colours.size()) << "the expected screen has as many colour rows as glyph rows";
    for (std::size_t index = 0; index < glyphs.size(); ++index) {
        const int row = firstRow + static_cast<int>(index);
        EXPECT_EQ(glyphRow(screen, row), glyphs[index]) << "glyphs of row " << row;
        EXPECT_EQ(colourRow(screen, row, legend), colours[index]) << "colours of row " << row;
    }
}

}  // namespace figgleberry::testing
