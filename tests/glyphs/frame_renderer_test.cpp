/*
 * Compares the pixels of drawn text screens with glyph bitmaps from the font file. The fixture
 * loads the font once for all tests, while each test has its own ScreenBuffer, fills some cells,
 * draws with draw or renderChanges and hands single cells to expectCell. The expected bitmaps come
 * from unifontBitmap, which parses the file by itself, so a mistake in the font reader cannot hide
 * by appearing on both sides. The tests of partial redraws first flood the frame with a marker
 * colour, which shows the cells that were left alone.
 */
#include "platform/glyphs/frame_renderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "platform/glyphs/cp437_font.h"

namespace figgleberry {
namespace {

constexpr const char* kUnifontFile = "/usr/share/unifont/unifont.hex";

// The glyph of a code point straight from Debian's font file, to check the picture against.
Cp437Font::Glyph unifontBitmap(const std::string& codePoint) {
    std::ifstream hex(kUnifontFile);
    std::string line;
    while (std::getline(hex, line)) {
        // The search from position 0 matches only at the start of a line, and the colon makes the
        // whole code point match. The caller has to write it as the file does, in four upper-case
        // digits.
        if (line.rfind(codePoint + ":", 0) == 0) {
            Cp437Font::Glyph glyph{};
            for (int row = 0; row < kGlyphHeight; ++row) {
                // Two digits make one row: for "2593", row 3 starts at character 4 + 1 + 6 = 11.
                // This holds only for glyphs 8 pixels wide, whose lines have 32 digits.
                glyph[row] =
                    static_cast<std::uint8_t>(std::stoi(line.substr(codePoint.size() + 1 + 2 * row, 2), nullptr, 16));
            }
            return glyph;
        }
    }
    // ADD_FAILURE marks the test as failed but does not leave it, so a blank glyph is returned for
    // the caller to go on with.
    ADD_FAILURE() << codePoint << " is not in " << kUnifontFile;
    return {};
}

bool lit(const Cp437Font::Glyph& glyph, int x, int y) {
    // The highest bit is the leftmost pixel: x = 0 shifts by 7, x = 7 by 0.
    return (glyph[y] >> (7 - x)) & 1;
}

// The colours are written as alpha, red, green, blue, with alpha fully opaque; brown is red AA,
// green 55, blue 00.
constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kGreen = 0xFF00AA00;
constexpr std::uint32_t kBrown = 0xFFAA5500;
constexpr std::uint32_t kYellow = 0xFFFFFF55;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

class FrameRenderer : public ::testing::Test {
protected:
    static void SetUpTestSuite() { font = new Cp437Font(loadUnifont({kUnifontFile})); }
    static void TearDownTestSuite() { delete font; }

    Frame draw(BlinkPhase phase = BlinkPhase::Shown) const {
        Frame frame;
        renderScreen(screen, *font, phase, frame);
        return frame;
    }

    // Every pixel of the cell at (row, column), `cellWidth` pixels wide, against a glyph drawn
    // `cellWidth / 8` times as wide in `foreground` on `background`.
    static void expectCell(const Frame& frame, int row, int column, int cellWidth, const Cp437Font::Glyph& glyph,
                           std::uint32_t foreground, std::uint32_t background) {
        // Rows and columns count from 1, pixels from 0: cell (4, 4) at 16 pixels wide starts at x
        // = 48, y = 48.
        const int left = (column - 1) * cellWidth;
        const int top = (row - 1) * kGlyphHeight;
        // 2 for a 16-pixel cell, so that pixels 0 and 1 both check glyph column 0, and 1 for an
        // 8-pixel cell.
        const int stretch = cellWidth / kGlyphWidth;
        int mismatches = 0;
        for (int y = 0; y < kGlyphHeight; ++y) {
            for (int x = 0; x < cellWidth; ++x) {
                const std::uint32_t expected = lit(glyph, x / stretch, y) ? foreground : background;
                // Every mismatch is counted but only the first five are printed, so a wholly wrong
                // cell does not flood the log. The count goes up only when the comparison before
                // && fails to match.
                if (frame.at(left + x, top + y) != expected && mismatches++ < 5) {
                    ADD_FAILURE() << "cell (" << row << ", " << column << ") pixel (" << x << ", " << y
                                  << "): " << std::hex << frame.at(left + x, top + y) << " instead of " << expected;
                }
            }
        }
        EXPECT_EQ(mismatches, 0) << "cell (" << row << ", " << column << ")";
    }

    static Cp437Font* font;
    ScreenBuffer screen;
};

Cp437Font* FrameRenderer::font = nullptr;

TEST_F(FrameRenderer, FortyColumnCellsAreGlyphsDrawnTwiceAsWideInThePaletteColours) {
    screen.width = 40;
    screen.at(1, 1) = Cell{178, 0x06};    // frame: ▓ brown on black
    screen.at(2, 2) = Cell{219, 0x02};    // Board: █ green on black
    // The low four bits of the attribute are the foreground and the next three the background:
    // 0x2E is colour 14, yellow, on colour 2, green. The top bit makes the cell blink.
    screen.at(4, 4) = Cell{'A', 0x2E};    // menu letter: yellow on green
    screen.at(25, 40) = Cell{'W', 0x0F};  // the last cell, white on black
    const Frame frame = draw();
    expectCell(frame, 1, 1, 16, unifontBitmap("2593"), kBrown, kBlack);
    expectCell(frame, 2, 2, 16, unifontBitmap("2588"), kGreen, kBlack);
    expectCell(frame, 4, 4, 16, unifontBitmap("0041"), kYellow, kGreen);
    expectCell(frame, 25, 40, 16, unifontBitmap("0057"), kWhite, kBlack);
    // The cells around stay blank light grey on black: all black.
    expectCell(frame, 4, 3, 16, unifontBitmap("0020"), kBlack, kBlack);
    expectCell(frame, 4, 5, 16, unifontBitmap("0020"), kBlack, kBlack);
}

// The width is not set here, so this also relies on a new ScreenBuffer being 80 columns wide, with
// cells of 8 pixels.
TEST_F(FrameRenderer, EightyColumnCellsKeepTheGlyphsWidth) {
    screen.at(4, 4) = Cell{'A', 0x2E};
    screen.at(4, 5) = Cell{22, 0x2F};  // ▬, a glyph below code 32
    const Frame frame = draw();
    expectCell(frame, 4, 4, 8, unifontBitmap("0041"), kYellow, kGreen);
    expectCell(frame, 4, 5, 8, unifontBitmap("25AC"), kWhite, kGreen);
}

TEST_F(FrameRenderer, ABlinkingForegroundTakesItsBackgroundInTheHiddenPhase) {
    screen.width = 40;
    screen.at(10, 20) = Cell{'*', 0x80 | 0x2E};  // yellow on green, blinking
    screen.at(10, 21) = Cell{'*', 0x2E};         // the same, steady
    const Frame shown = draw(BlinkPhase::Shown);
    const Frame hidden = draw(BlinkPhase::Hidden);
    expectCell(shown, 10, 20, 16, unifontBitmap("002A"), kYellow, kGreen);
    // With green for both colours every pixel of the cell must be background, whatever the glyph.
    expectCell(hidden, 10, 20, 16, unifontBitmap("002A"), kGreen, kGreen);
    expectCell(hidden, 10, 21, 16, unifontBitmap("002A"), kYellow, kGreen);
}

TEST_F(FrameRenderer, APhaseTurnRedrawsOnlyTheBlinkingCells) {
    screen.width = 40;
    screen.at(10, 20) = Cell{'*', 0x80 | 0x2E};
    screen.at(10, 21) = Cell{'*', 0x2E};
    constexpr std::uint32_t kUntouched = 0xFF123456;
    Frame frame;
    frame.pixels.assign(frame.pixels.size(), kUntouched);
    // The old and the new screen are the same object, so no cell differs and only the turned phase
    // can cause drawing.
    const auto changed = renderChanges(screen, screen, *font, BlinkPhase::Hidden, true, frame);
    expectCell(frame, 10, 20, 16, unifontBitmap("002A"), kGreen, kGreen);
    // Passing the marker as both colours checks that no pixel of the steady cell was written.
    expectCell(frame, 10, 21, 16, unifontBitmap("0020"), kUntouched, kUntouched);
    EXPECT_EQ(changed, (std::vector<FrameRect>{{19 * 16, 9 * 16, 16, 16}}));
    renderChanges(screen, screen, *font, BlinkPhase::Shown, true, frame);
    expectCell(frame, 10, 20, 16, unifontBitmap("002A"), kYellow, kGreen);
}

TEST_F(FrameRenderer, AChangeRedrawsOnlyTheChangedCellsAndNamesOneRectanglePerRow) {
    screen.width = 40;
    Frame frame = draw();
    ScreenBuffer next = screen;
    // This change and the one at column 9 share a row, so they are reported as one rectangle from
    // column 5 to 9: x = 4 * 16 and 5 * 16 wide. The cells between lie inside it but must not be
    // redrawn, which the check of column 6 confirms.
    next.at(3, 5) = Cell{'a', 0x2F};
    next.at(3, 9) = Cell{'b', 0x2F};
    next.at(25, 40) = Cell{'c', 0x2F};
    next.at(12, 7) = Cell{'*', 0x80 | 0x2E};  // blinks, but no phase turned
    constexpr std::uint32_t kUntouched = 0xFF123456;
    frame.pixels.assign(frame.pixels.size(), kUntouched);
    const auto changed = renderChanges(screen, next, *font, BlinkPhase::Shown, false, frame);
    EXPECT_EQ(changed, (std::vector<FrameRect>{
                           {4 * 16, 2 * 16, 5 * 16, 16}, {6 * 16, 11 * 16, 16, 16}, {39 * 16, 24 * 16, 16, 16}}));
    expectCell(frame, 3, 5, 16, unifontBitmap("0061"), kWhite, kGreen);
    expectCell(frame, 3, 6, 16, unifontBitmap("0020"), kUntouched, kUntouched);
    expectCell(frame, 25, 40, 16, unifontBitmap("0063"), kWhite, kGreen);

    // Another width is another picture altogether.
    next.width = 80;
    // Cells of the two widths do not line up, so the whole frame is reported as one rectangle
    // instead of one for each row.
    EXPECT_EQ(renderChanges(screen, next, *font, BlinkPhase::Shown, false, frame),
              (std::vector<FrameRect>{{0, 0, kFrameWidth, kFrameHeight}}));
}

TEST_F(FrameRenderer, KnowsWhetherAnyCellBlinks) {
    screen.width = 40;
    EXPECT_FALSE(anyCellBlinks(screen));
    // The attribute alone decides: a space counts as blinking although its glyph has no pixel to
    // hide.
    screen.at(25, 40) = Cell{' ', 0x87};
    EXPECT_TRUE(anyCellBlinks(screen));
    // Beyond the 40 columns shown, a leftover of the 80-column screen does not count.
    screen.at(25, 40) = Cell{};
    screen.at(1, 41) = Cell{' ', 0x87};
    EXPECT_FALSE(anyCellBlinks(screen));
}

}  // namespace
}  // namespace figgleberry
