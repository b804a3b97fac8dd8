/*
 * Pins down, byte for byte, what the painter sends for given cells. The painter remembers the
 * terminal's cursor, colours, attributes and character set between calls and appends to the
 * caller's string only the codes that change them, so an expected string depends on the calls
 * before it too. Many tests start from clearedPainter, whose known state keeps moves and resets
 * out of the result, then draw cells and compare, some of them after finish, which gives the
 * terminal its own look back.
 */
#include "platform/terminal/terminal_painter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace figgleberry {
namespace {

// The low four bits are the foreground, the next three the background and the top bit is blink:
// 0x2F is colour 15 on colour 2, and 0xAF is the same with 0x80 added.
constexpr std::uint8_t kWhiteOnGreen = 0x2F;
constexpr std::uint8_t kBlinkingWhiteOnGreen = 0xAF;
constexpr std::uint8_t kYellowOnBlue = 0x1E;
constexpr std::uint8_t kLetterA = 'a';
constexpr std::uint8_t kCursor = '_';

// Codes as an xterm's entry spells them, typed by hand.
TerminalCodes xtermCodes() {
    TerminalCodes codes;
    // %i makes the parameters count from one, so the painter's row 7, column 11 goes out as 8;12.
    codes.moveTo = "\033[%i%p1%d;%p2%dH";
    codes.moveToColumn = "\033[%i%p1%dG";
    codes.left = "\b";
    codes.clear = "\033[H\033[2J";
    codes.normal = "\033[m";
    codes.defaultColours = "\033[39;49m";
    codes.foreground = "\033[38;5;%p1%dm";
    codes.background = "\033[48;5;%p1%dm";
    codes.bold = "\033[1m";
    codes.blink = "\033[5m";
    codes.reverse = "\033[7m";
    codes.alternateOn = "\033(0";
    codes.alternateOff = "\033(B";
    codes.enableAlternate = "\033)0";
    return codes;
}

struct Draw {
    int row;
    int column;
    std::uint8_t glyph;
    std::uint8_t attribute;
};

// A painter for an 80x25 UTF-8 terminal that knows nothing yet of its cursor or attributes.
TerminalPainter painterFor(TerminalCodes codes = xtermCodes(), ColourDepth depth = ColourDepth::TwoFiftySix,
                           TerminalGlyphs glyphs = TerminalGlyphs::forUtf8()) {
    TerminalPainter painter(std::move(codes), depth, std::move(glyphs));
    // Rows come first. The painter needs the size to know the last column, where the cursor waits
    // to wrap, and the bottom right cell.
    painter.setSize(25, 80);
    return painter;
}

// The same, its screen just cleared, so that what it sends next stands alone.
TerminalPainter clearedPainter(TerminalCodes codes = xtermCodes(), ColourDepth depth = ColourDepth::TwoFiftySix,
                               TerminalGlyphs glyphs = TerminalGlyphs::forUtf8()) {
    TerminalPainter painter = painterFor(std::move(codes), depth, std::move(glyphs));
    std::string discarded;
    // The output is thrown away but the painter keeps what it learnt: plain attributes and the
    // cursor at the top left, so a first draw at 0, 0 needs no move.
    painter.clear(discarded);
    return painter;
}

// One update as the backend makes it: the cells, then the terminal's own attributes again.
std::string update(TerminalPainter& painter, const std::vector<Draw>& draws) {
    std::string out;
    for (const Draw& draw : draws) {
        painter.draw(draw.row, draw.column, draw.glyph, draw.attribute, out);
    }
    painter.finish(out);
    return out;
}

// Codes of an older terminal: 8 colours, padding in its codes, and a last cell that scrolls.
TerminalCodes paddedCodes() {
    TerminalCodes codes = xtermCodes();
    codes.scrollsAtBottomRight = true;
    // $<2> is terminfo's mark for a 2 ms delay, an instruction to the sender and not text for the
    // terminal.
    codes.bold = "\033[1m$<2>";
    codes.foreground = "\033[3%p1%dm";
    codes.background = "\033[4%p1%dm";
    return codes;
}

TEST(TerminalPainter, ATypedLetterCostsOneStepBackTheColoursOnceAndTheBlink) {
    TerminalPainter painter = painterFor();
    update(painter, {{14, 45, kCursor, kBlinkingWhiteOnGreen}});
    // The update before left the cursor just right of column 45, so one \b goes back. The letter
    // then moves it on to 46, and the cursor cell needs no move and just adds blink to the colours
    // in force. As blink is on at the end, finish clears the attributes as well as the colours.
    EXPECT_EQ(update(painter, {{14, 45, kLetterA, kWhiteOnGreen}, {14, 46, kCursor, kBlinkingWhiteOnGreen}}),
              "\b\033[38;5;231m\033[48;5;34ma\033[5m_\033[m\033[39;49m");
}

TEST(TerminalPainter, TheFirstUpdateStartsFromPlainAttributes) {
    TerminalPainter painter = painterFor();
    std::string out;
    painter.clear(out);
    // The attributes and colours are reset before the clear because many terminals fill the
    // cleared screen with the background in force.
    EXPECT_EQ(out, "\033[m\033[39;49m\033[H\033[2J");
}

TEST(TerminalPainter, TurningBlinkOffClearsAttributesAndSendsTheColoursAgain) {
    TerminalPainter painter = clearedPainter();
    std::string out;
    painter.draw(0, 0, kCursor, kBlinkingWhiteOnGreen, out);
    painter.draw(0, 1, kLetterA, kWhiteOnGreen, out);
    // The codes have none for ending blink alone. The normal code ends it along with the colours,
    // so both colours are sent again though neither changed.
    EXPECT_EQ(out, "\033[5m\033[38;5;231m\033[48;5;34m_\033[m\033[38;5;231m\033[48;5;34ma");
}

TEST(TerminalPainter, OnlyTheColourThatChangesIsSent) {
    TerminalPainter painter = clearedPainter();
    std::string out;
    painter.draw(0, 0, kLetterA, kWhiteOnGreen, out);
    // Empties the string only; the painter still has white on green in force.
    out.clear();
    painter.draw(0, 1, kLetterA, 0x2E, out);  // yellow on the same green
    painter.draw(0, 2, kLetterA, kYellowOnBlue, out);
    EXPECT_EQ(out, "\033[38;5;227ma\033[48;5;19ma");
}

struct MoveCase {
    const char* name;
    int fromColumn;  // the cursor stands just right of the cell drawn here, on row 4
    int row;
    int column;
    const char* move;
};

TEST(TerminalPainter, TheCursorMovesByTheShortestCode) {
    const MoveCase cases[] = {
        {"the next cell", 10, 4, 11, ""},
        {"one back", 10, 4, 10, "\b"},
        {"along the row", 10, 4, 30, "\033[31G"},
        {"another row", 10, 7, 11, "\033[8;12H"},
        {"after the last column, which waits to wrap", 79, 5, 0, "\033[6;1H"},
        // Waiting to wrap, the terminal's cursor is in no column a relative move can start from.
        {"the last column again", 79, 4, 79, "\033[5;80H"},
        {"one back from the last column", 79, 4, 78, "\033[5;79H"},
    };
    // One painter serves all the cases. The first draw of each puts the cursor just after
    // fromColumn on row 4 and sets the colours, so the second sends just its move and the letter.
    // Column 30 on the same row takes \033[31G, two bytes shorter than \033[5;31H.
    TerminalPainter painter = painterFor();
    for (const MoveCase& c : cases) {
        std::string out;
        painter.draw(4, c.fromColumn, kLetterA, kWhiteOnGreen, out);
        out.clear();
        painter.draw(c.row, c.column, kLetterA, kWhiteOnGreen, out);
        EXPECT_EQ(out, std::string(c.move) + "a") << c.name;
    }
}

TEST(TerminalPainter, EnlargeRequestIsPlainTextCutAtTheRightEdge) {
    TerminalPainter painter = clearedPainter();
    painter.setSize(10, 12);
    std::string out;
    // Clears again at the new size and drops the codes, leaving the cursor at the top left. The 12
    // columns then hold the first 12 of the text's 25 characters.
    painter.clear(out);
    out.clear();
    painter.write(0, 0, "Please enlarge to 40 x 24", out);
    painter.finish(out);
    EXPECT_EQ(out, "Please enlar");
}

TEST(TerminalPainter, PaddingMarksAreNotSentAndBrightColoursAreBold) {
    TerminalPainter painter = clearedPainter(paddedCodes(), ColourDepth::Eight);
    std::string out;
    painter.draw(0, 0, kLetterA, kWhiteOnGreen, out);
    // Colour 15 is white, 7, made bright. With eight colours bold stands for bright, sent without
    // its $<2>, ahead of 37 and 42.
    EXPECT_EQ(out, "\033[1m\033[37m\033[42ma");
}

TEST(TerminalPainter, TheBottomRightCellIsLeftAloneWhereWritingItWouldScroll) {
    TerminalPainter painter = clearedPainter(paddedCodes(), ColourDepth::Eight);
    std::string out;
    painter.draw(24, 79, kLetterA, kWhiteOnGreen, out);
    // The skipped cell must leave the painter's state alone too: the move and the colours are all
    // still due with the next cell.
    EXPECT_EQ(out, "");
    painter.draw(24, 78, kLetterA, kWhiteOnGreen, out);
    EXPECT_EQ(out, "\033[25;79H\033[1m\033[37m\033[42ma");
}

TEST(TerminalPainter, TheBottomRightCellIsDrawnWhereTheTerminalWaitsToWrap) {
    TerminalPainter painter = clearedPainter();
    std::string out;
    painter.draw(24, 79, kLetterA, kWhiteOnGreen, out);
    EXPECT_EQ(out, "\033[25;80H\033[38;5;231m\033[48;5;34ma");
}

TEST(TerminalPainter, WithoutACodeForItsOwnColoursTheTerminalGetsThemBackWithTheAttributes) {
    TerminalCodes codes = xtermCodes();
    codes.defaultColours.clear();
    TerminalPainter painter = clearedPainter(codes);
    // No blink is on here, yet the normal code is sent, as it is the one left that takes the
    // colours off.
    EXPECT_EQ(update(painter, {{0, 0, kLetterA, kWhiteOnGreen}}), "\033[38;5;231m\033[48;5;34ma\033[m");
}

TEST(TerminalPainter, OnAMonochromeTerminalBackgroundsAreReverseAndBrightForegroundsBold) {
    TerminalCodes codes = xtermCodes();
    codes.foreground.clear();
    codes.background.clear();
    codes.defaultColours.clear();
    TerminalPainter painter = clearedPainter(codes, ColourDepth::Monochrome);
    // grey on black is the terminal's own look
    EXPECT_EQ(update(painter, {{0, 0, kLetterA, kWhiteOnGreen}, {0, 1, kLetterA, 0x07}}), "\033[1m\033[7ma\033[ma");
}

// An ASCII terminal with xterm's line-drawing set.
TerminalGlyphs asciiGlyphs() {
    return TerminalGlyphs::forCharset([](char32_t) { return std::optional<std::string>(); },
                                      "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~");
}

constexpr std::uint8_t kHorizontalLine = 0xC4;

TEST(TerminalPainter, TheAlternateSetIsSwitchedWhereTheGlyphsChangeSetAndOffAtTheEnd) {
    TerminalPainter painter = clearedPainter(xtermCodes(), ColourDepth::TwoFiftySix, asciiGlyphs());
    // The line is q in the alternate set. A switch goes out only where the set changes, so once
    // for the first two cells. The letter has to follow the switch back, since in the alternate
    // set an a is the checkerboard.
    EXPECT_EQ(update(painter, {{0, 0, kHorizontalLine, kWhiteOnGreen},
                               {0, 1, kHorizontalLine, kWhiteOnGreen},
                               {0, 2, kLetterA, kWhiteOnGreen},
                               {0, 3, kHorizontalLine, kWhiteOnGreen}}),
              "\033[38;5;231m\033[48;5;34m\033(0qq\033(Ba\033(0q\033[39;49m\033(B");
}

TEST(TerminalPainter, AfterClearingTheAttributesTheAlternateSetIsChosenAgain) {
    TerminalPainter painter = clearedPainter(xtermCodes(), ColourDepth::TwoFiftySix, asciiGlyphs());
    // Turning blink off takes every attribute off, which on some terminals takes the set too.
    EXPECT_EQ(update(painter, {{0, 0, kHorizontalLine, kBlinkingWhiteOnGreen}, {0, 1, kHorizontalLine, kWhiteOnGreen}}),
              "\033[5m\033[38;5;231m\033[48;5;34m\033(0q\033[m\033[38;5;231m\033[48;5;34m\033(0q\033[39;49m\033(B");
}

TEST(TerminalPainter, AClearReadiesTheAlternateSetOnlyForATerminalThatUsesIt) {
    const struct {
        const char* name;
        TerminalGlyphs glyphs;
        const char* sent;
    } cases[] = {
        {"UTF-8", TerminalGlyphs::forUtf8(), "\033[m\033[39;49m\033[H\033[2J"},
        {"ASCII with line drawing", asciiGlyphs(), "\033[m\033[39;49m\033)0\033[H\033[2J"},
    };
    for (const auto& c : cases) {
        // Built with painterFor, not clearedPainter, as it is the first clear's own output that is
        // compared.
        TerminalPainter painter = painterFor(xtermCodes(), ColourDepth::TwoFiftySix, c.glyphs);
        std::string out;
        painter.clear(out);
        EXPECT_EQ(out, c.sent) << c.name;
    }
}

constexpr std::uint8_t kFullBlock = 0xDB;
constexpr std::uint8_t kShade = 0xB2;
constexpr std::uint8_t kGreenOnBlack = 0x02;
constexpr std::uint8_t kBrownOnBlack = 0x06;

// Codes of a 16-colour xterm, whose bright backgrounds have codes of their own.
TerminalCodes sixteenColourCodes() {
    TerminalCodes codes = xtermCodes();
    // Below 8 the code adds 30, from 8 on it adds 82: colour 2 gives 32 and colour 11 gives 93.
    // The background adds 40 or 92, so 11 gives 103.
    codes.foreground = "\033[%?%p1%{8}%<%t%p1%{30}%+%e%p1%{82}%+%;%dm";
    codes.background = "\033[%?%p1%{8}%<%t%p1%{40}%+%e%p1%{92}%+%;%dm";
    return codes;
}

TerminalCodes monochromeCodes() {
    TerminalCodes codes = xtermCodes();
    codes.foreground.clear();
    codes.background.clear();
    codes.defaultColours.clear();
    return codes;
}

struct BlankCase {
    const char* name;
    TerminalCodes codes;
    ColourDepth depth;
    TerminalGlyphs glyphs;
    std::vector<Draw> draws;  // on a cleared screen, in the terminal's own colours
    const char* sent;
};

TEST(TerminalPainter, BlanksAndFullBlocksGoAsBlanksOnTheColourTheyShow) {
    // A full block shows nothing but its foreground, so it goes as a space on a background of that
    // colour, and the foreground in force stays. Two cases rule this out: a blinking block, and a
    // bright one on eight colours, where 0x0E goes as bold 33 on 40 instead. On sixteen colours
    // VGA yellow, 14, is the terminal's colour 11, so its background code is 92 + 11 = 103.
    const BlankCase cases[] = {
        {"a green full block",
         xtermCodes(),
         ColourDepth::TwoFiftySix,
         TerminalGlyphs::forUtf8(),
         {{0, 0, kFullBlock, kGreenOnBlack}},
         "\033[48;5;34m "},
        {"the Board beside the frame keeps the frame's foreground",
         xtermCodes(),
         ColourDepth::TwoFiftySix,
         TerminalGlyphs::forUtf8(),
         {{0, 0, kShade, kBrownOnBlack}, {0, 1, kFullBlock, kGreenOnBlack}, {0, 2, kFullBlock, kGreenOnBlack}},
         "\033[38;5;130m\033[48;5;16m▓\033[48;5;34m  "},
        {"a blank after a letter and a block after the blank cost nothing",
         xtermCodes(),
         ColourDepth::TwoFiftySix,
         TerminalGlyphs::forUtf8(),
         {{0, 0, kLetterA, kWhiteOnGreen}, {0, 1, ' ', kWhiteOnGreen}, {0, 2, kFullBlock, kGreenOnBlack}},
         "\033[38;5;231m\033[48;5;34ma  "},
        {"code 0 and the no-break space are blanks too",
         xtermCodes(),
         ColourDepth::TwoFiftySix,
         TerminalGlyphs::forUtf8(),
         {{0, 0, 0x00, kYellowOnBlue}, {0, 1, 0xFF, kYellowOnBlue}},
         "\033[48;5;19m  "},
        {"a blinking blank shows no blink",
         xtermCodes(),
         ColourDepth::TwoFiftySix,
         TerminalGlyphs::forUtf8(),
         {{0, 0, ' ', kBlinkingWhiteOnGreen}},
         "\033[48;5;34m "},
        {"a blinking full block stays a block: it shows its background half the time",
         xtermCodes(),
         ColourDepth::TwoFiftySix,
         TerminalGlyphs::forUtf8(),
         {{0, 0, kFullBlock, 0x82}},
         "\033[5m\033[38;5;34m\033[48;5;16m█"},
        {"a bright full block on sixteen colours",
         sixteenColourCodes(),
         ColourDepth::Sixteen,
         TerminalGlyphs::forUtf8(),
         {{0, 0, kFullBlock, 0x0E}},
         "\033[103m "},
        {"a bright full block stays a bold block on eight colours, which have no bright background",
         paddedCodes(),
         ColourDepth::Eight,
         TerminalGlyphs::forUtf8(),
         {{0, 0, kFullBlock, 0x0E}},
         "\033[1m\033[33m\033[40m█"},
        {"a dark full block on eight colours",
         paddedCodes(),
         ColourDepth::Eight,
         TerminalGlyphs::forUtf8(),
         {{0, 0, kFullBlock, kGreenOnBlack}},
         "\033[42m "},
        {"a full block in reverse on a monochrome terminal",
         monochromeCodes(),
         ColourDepth::Monochrome,
         TerminalGlyphs::forUtf8(),
         {{0, 0, kFullBlock, 0x07}},
         "\033[7m "},
        {"a full block on an ASCII terminal, which has no glyph for it",
         xtermCodes(),
         ColourDepth::TwoFiftySix,
         asciiGlyphs(),
         {{0, 0, kFullBlock, kGreenOnBlack}},
         "\033[48;5;34m "},
    };
    for (const BlankCase& c : cases) {
        TerminalPainter painter = clearedPainter(c.codes, c.depth, c.glyphs);
        std::string out;
        for (const Draw& draw : c.draws) {
            painter.draw(draw.row, draw.column, draw.glyph, draw.attribute, out);
        }
        // finish is not called, so the expected strings end with the last cell and have no codes
        // that restore the terminal's look.
        EXPECT_EQ(out, c.sent) << c.name;
    }
}

}  // namespace
}  // namespace figgleberry
