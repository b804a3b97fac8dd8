#include "platform/terminal/terminal_colours.h"

#include <gtest/gtest.h>

namespace figgleberry {
namespace {

// The xterm-256 colour that each VGA text colour shows as, worked out by hand from the xterm
// cube (levels 0, 95, 135, 175, 215, 255) and grey ramp (8 + 10 n).
TEST(TerminalColours, VgaColoursTakeTheirNearestXterm256Entry) {
    const int expected[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
    for (int colour = 0; colour < 16; ++colour) {
        EXPECT_EQ(xterm256ColourOf(colour), expected[colour]) << "VGA colour " << colour;
    }
}

TEST(TerminalColours, BrownIsBrownNotYellow) {
    EXPECT_EQ(xterm256ColourOf(6), 130);  // 175, 95, 0
    EXPECT_NE(xterm256ColourOf(6), xterm256ColourOf(14));
}

TEST(TerminalColours, AnsiOrderSwapsRedAndBlue) {
    const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int colour = 0; colour < 16; ++colour) {
        EXPECT_EQ(ansiColourOf(colour), expected[colour]) << "VGA colour " << colour;
    }
}

struct StyleCase {
    std::uint8_t attribute;
    ColourDepth depth;
    TerminalStyle style;
};

TEST(TerminalColours, StylesForEachDepth) {
    const StyleCase cases[] = {
        // white on green, the field's typed letters
        {0x2F, ColourDepth::TwoFiftySix, {231, 34, false, false, false}},
        {0x2F, ColourDepth::Sixteen, {15, 2, false, false, false}},
        {0x2F, ColourDepth::Eight, {7, 2, true, false, false}},
        {0x2F, ColourDepth::Monochrome, {-1, -1, true, false, true}},
        // blinking white on green, the field's cursor
        {0xAF, ColourDepth::TwoFiftySix, {231, 34, false, true, false}},
        {0xAF, ColourDepth::Eight, {7, 2, true, true, false}},
        // light blue on red: both swapped, bright only on the foreground
        {0x49, ColourDepth::Sixteen, {12, 1, false, false, false}},
        {0x49, ColourDepth::Eight, {4, 1, true, false, false}},
        // brown on black on a plain terminal
        {0x06, ColourDepth::Eight, {3, 0, false, false, false}},
        {0x06, ColourDepth::Monochrome, {-1, -1, false, false, false}},
    };
    for (const StyleCase& test : cases) {
        EXPECT_EQ(terminalStyleOf(test.attribute, test.depth), test.style)
            << "attribute " << int(test.attribute) << " depth " << int(test.depth);
    }
}

TEST(TerminalColours, DepthFromTheNumberOfColours) {
    EXPECT_EQ(colourDepthFor(0), ColourDepth::Monochrome);
    EXPECT_EQ(colourDepthFor(8), ColourDepth::Eight);
    EXPECT_EQ(colourDepthFor(16), ColourDepth::Sixteen);
    EXPECT_EQ(colourDepthFor(88), ColourDepth::Sixteen);
    EXPECT_EQ(colourDepthFor(256), ColourDepth::TwoFiftySix);
}

}  // namespace
}  // namespace figgleberry
