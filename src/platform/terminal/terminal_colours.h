#pragma once

#include <cstdint>
#include <optional>

namespace figgleberry {

// How many colours the terminal can show, from its terminfo entry.
enum class ColourDepth { Monochrome, Eight, Sixteen, TwoFiftySix };

ColourDepth colourDepthFor(int colours);

// One cell's look on the terminal: colour numbers in the terminal's own palette (-1 on a
// monochrome terminal) and the attributes that stand in for what the palette lacks.
struct TerminalStyle {
    short foreground = -1;
    short background = -1;
    bool bold = false;  // the bright half of the colours on an 8-colour terminal
    bool blink = false;
    bool reverse = false;  // a coloured background on a monochrome terminal

    friend bool operator==(const TerminalStyle&, const TerminalStyle&) = default;
};

// The xterm-256 colour nearest to a VGA text colour (0 to 15), from the fixed cube and grey
// ramp (16 to 255): entries 0 to 15 are themed by the user, and their "yellow" is often no brown.
int xterm256ColourOf(int vgaColour);

// The ANSI colour of a VGA text colour: the orders differ, VGA counts blue as bit 0 and red as
// bit 2, ANSI the other way round.
int ansiColourOf(int vgaColour);

TerminalStyle terminalStyleOf(std::uint8_t attribute, ColourDepth depth);

// The look of a blank on the text colour `colour` (0 to 15), whose foreground nobody sees, or
// nothing where the terminal cannot show that colour as a background (an 8-colour terminal
// brightens only foregrounds, with bold).
std::optional<TerminalStyle> blankStyleOn(int colour, ColourDepth depth);

}  // namespace figgleberry
