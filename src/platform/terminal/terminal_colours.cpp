/*
 * Turns a VGA attribute byte into the look that a terminal of a given colour depth can show. The
 * depth follows from the terminal's colour count and selects the method: a table built at compile
 * time for 256 colours, a bit swap for 16 or 8, bold and reverse alone for monochrome. The
 * functions keep no state; the painter compares their results to send only changes.
 */
#include "platform/terminal/terminal_colours.h"

#include <array>

#include "platform/screen_buffer.h"
#include "platform/vga_palette.h"

namespace figgleberry {
namespace {

constexpr std::array<int, 6> kCubeLevels{0, 95, 135, 175, 215, 255};

constexpr Rgb xterm256Rgb(int index) {
    if (index >= 232) {
        const int grey = 8 + 10 * (index - 232);
        return {grey, grey, grey};
    }
    // The cube counts in base 6 with blue fastest: index 130 gives 114, digits 3, 1, 0, so {175,
    // 95, 0}.
    const int cube = index - 16;
    return {kCubeLevels[cube / 36], kCubeLevels[cube / 6 % 6], kCubeLevels[cube % 6]};
}

constexpr int distance(const Rgb& a, const Rgb& b) {
    // The squared distance suffices, as only the order matters.
    return (a.red - b.red) * (a.red - b.red) + (a.green - b.green) * (a.green - b.green) +
           (a.blue - b.blue) * (a.blue - b.blue);
}

constexpr int nearestXterm256(const Rgb& colour) {
    int best = 16;
    for (int index = 17; index < 256; ++index) {
        // Strictly nearer, so the lowest index wins a tie.
        if (distance(xterm256Rgb(index), colour) < distance(xterm256Rgb(best), colour)) {
            best = index;
        }
    }
    return best;
}

constexpr std::array<int, 16> kXterm256OfVga = [] {
    std::array<int, 16> table{};
    for (std::size_t colour = 0; colour < table.size(); ++colour) {
        table[colour] = nearestXterm256(kVgaPalette[colour]);
    }
    return table;
}();

}  // namespace

ColourDepth colourDepthFor(int colours) {
    // Counts in between round down: 88 colours use 16. The negative result of tigetnum for a
    // missing entry ends as Monochrome.
    if (colours >= 256) return ColourDepth::TwoFiftySix;
    if (colours >= 16) return ColourDepth::Sixteen;
    if (colours >= 8) return ColourDepth::Eight;
    return ColourDepth::Monochrome;
}

int xterm256ColourOf(int vgaColour) {
    return kXterm256OfVga[static_cast<std::size_t>(vgaColour & 0x0F)];
}

int ansiColourOf(int vgaColour) {
    const int red = (vgaColour & 4) >> 2;
    const int blue = (vgaColour & 1) << 2;
    // Green and the bright bit keep their places: 6 (red and green) becomes 3, and 1 (blue)
    // becomes 4.
    return (vgaColour & 0x0A) | red | blue;
}

TerminalStyle terminalStyleOf(std::uint8_t attribute, ColourDepth depth) {
    const int foreground = foregroundOf(attribute);
    const int background = backgroundOf(attribute);
    TerminalStyle style;
    style.blink = blinks(attribute);
    switch (depth) {
        case ColourDepth::TwoFiftySix:
            style.foreground = static_cast<short>(xterm256ColourOf(foreground));
            style.background = static_cast<short>(xterm256ColourOf(background));
            break;
        case ColourDepth::Sixteen:
            style.foreground = static_cast<short>(ansiColourOf(foreground));
            style.background = static_cast<short>(ansiColourOf(background));
            break;
        case ColourDepth::Eight:
            // Colour 14 becomes 6, then ANSI 3, and bold carries its bright bit.
            style.foreground = static_cast<short>(ansiColourOf(foreground & 7));
            style.background = static_cast<short>(ansiColourOf(background));
            style.bold = foreground >= 8;
            break;
        case ColourDepth::Monochrome:
            style.bold = foreground >= 8;
            style.reverse = background != 0;
            break;
    }
    return style;
}

std::optional<TerminalStyle> blankStyleOn(int colour, ColourDepth depth) {
    const bool bright = colour >= 8;
    if (bright && (depth == ColourDepth::Eight || depth == ColourDepth::Monochrome)) {
        // The painter then draws the glyph itself with terminalStyleOf.
        return std::nullopt;
    }
    TerminalStyle style;
    switch (depth) {
        case ColourDepth::TwoFiftySix: style.background = static_cast<short>(xterm256ColourOf(colour)); break;
        case ColourDepth::Sixteen:
        case ColourDepth::Eight: style.background = static_cast<short>(ansiColourOf(colour)); break;
        case ColourDepth::Monochrome: style.reverse = colour != 0; break;
    }
    style.foreground = style.background;
    return style;
}

}  // namespace figgleberry
