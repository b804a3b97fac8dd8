#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/terminal/terminal_colours.h"
#include "platform/terminal/terminal_glyphs.h"

namespace figgleberry {

// The terminal's own control codes that drawing needs, as its terminfo entry gives them ("" where
// it has none). Parameterised codes are still to be filled in with tiparm.
struct TerminalCodes {
    std::string moveTo;          // cup: row, column
    std::string moveToColumn;    // hpa: column
    std::string left;            // cub1
    std::string clear;           // clear: the whole screen, cursor home
    std::string normal;          // sgr0: every attribute off
    std::string defaultColours;  // op
    std::string foreground;      // setaf: colour
    std::string background;      // setab: colour
    std::string bold;
    std::string blink;
    std::string reverse;
    std::string alternateOn;            // smacs: the alternate (line-drawing) character set
    std::string alternateOff;           // rmacs
    std::string enableAlternate;        // enacs: makes the alternate set ready, where a terminal needs it
    bool scrollsAtBottomRight = false;  // am without xenl: the last cell cannot be written
};

// Turns changed cells into the fewest bytes it can for the terminal: the cursor moves only where
// a cell does not follow the last one drawn, and each attribute or colour is sent only when it
// changes. ncurses cannot do as well: it sets attributes through the combined code (sgr), which
// also resets the colours, so every blinking cell cost both colours again.
//
// Every update ends with the terminal in its own attributes, so that nothing drawn later by
// anyone else (the shell after a crash) takes the game's colours.
class TerminalPainter {
public:
    TerminalPainter(TerminalCodes codes, ColourDepth depth, TerminalGlyphs glyphs);

    // Rows and columns of the terminal, for its last column and last cell.
    void setSize(int rowCount, int columnCount);

    // Appends the codes that clear the whole screen in the terminal's own colours.
    void clear(std::string& out);
    // Appends one code page 437 glyph with its attribute byte at a 0-based terminal position. A
    // blank, and a full block that does not blink, go as a blank on the colour they show: in
    // many fonts the block does not fill the cell, and the Board would show hairlines.
    void draw(int row, int column, std::uint8_t glyph, std::uint8_t attribute, std::string& out);
    // Appends plain text from a 0-based position, in the terminal's own colours.
    void write(int row, int column, std::string_view text, std::string& out);
    // Appends what puts the terminal back to its own attributes; ends every update.
    void finish(std::string& out);
    // Someone else wrote to the terminal: where the cursor stands and the attributes are unknown.
    void forget();

private:
    struct Position {
        int row = 0;
        int column = 0;
        friend bool operator==(const Position&, const Position&) = default;
    };

    void moveTo(Position target, std::string& out);
    void setStyle(const TerminalStyle& style, std::string& out);
    void setAlternate(bool on, std::string& out);
    std::optional<TerminalStyle> blankLook(std::uint8_t glyph, std::uint8_t attribute) const;
    void advance();

    TerminalCodes codes_;
    ColourDepth depth_;
    TerminalGlyphs glyphs_;
    int rows_ = 0;
    int columns_ = 0;
    std::optional<Position> cursor_;         // unknown after a wrap
    std::optional<TerminalStyle> style_;     // unknown until the first update sets it
    std::optional<bool> alternate_ = false;  // unknown after sgr0, which may or may not leave it
};

}  // namespace figgleberry
