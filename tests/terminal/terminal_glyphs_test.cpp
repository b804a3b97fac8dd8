/*
 * Checks which bytes stand for a character code on a terminal. Small encoder functions play the
 * terminal's character set, answering with bytes or with nothing, and an acsc string lists its
 * line-drawing characters; forCharset tries the two in that order and falls back on ASCII. The
 * last test asks localeCharset, the encoder for the process's own locale, and so changes that
 * locale while it runs.
 */
#include "platform/terminal/terminal_glyphs.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace figgleberry {
namespace {

// Latin-1 holds the code points 0xA0 to 0xFF as single bytes of the same value.
std::optional<std::string> latin1(char32_t glyph) {
    // ASCII is refused here as well, so a tilde must be shown as itself without the encoder's
    // help.
    if (glyph < 0xA0 || glyph > 0xFF) {
        return std::nullopt;
    }
    return std::string(1, static_cast<char>(glyph));
}

std::optional<std::string> asciiOnly(char32_t) {
    return std::nullopt;
}

// A character set that claims everything as an escape byte, as a broken conversion might.
std::optional<std::string> controlBytes(char32_t) {
    return std::string("\033");
}

// acsc as xterm's entry spells it (no solid block, no arrows), and as tmux's does.
constexpr std::string_view kXtermAcsc = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
// In each pair the first character names a VT100 shape and the second is what this terminal draws
// it with. Of the two strings only this one has a pair for 0, the solid block.
constexpr std::string_view kTmuxAcsc = "++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";

struct GlyphCase {
    const char* name;
    std::uint8_t code;
    CharsetEncoder charset;
    std::string_view acsc;
    TerminalGlyph shown;
};

TEST(TerminalGlyphs, EachGlyphInTheTerminalsOwnSetThenItsAlternateSetThenASCII) {
    // The degree sign, code 0xF8, shows the order: latin1 has it as B0, so the f pair of acsc is
    // not used; asciiOnly has nothing, so f in the alternate set is. A control byte counts as no
    // answer at either step: the pair "+\020" leaves code 0x1A with >, and controlBytes leaves
    // 0x82 with e.
    const GlyphCase cases[] = {
        {"÷ in Latin-1", 0xF6, latin1, kXtermAcsc, {"\xF7", false}},
        {"ß in Latin-1", 0xE1, latin1, kXtermAcsc, {"\xDF", false}},
        {"é in Latin-1", 0x82, latin1, kXtermAcsc, {"\xE9", false}},
        {"° in Latin-1 rather than the alternate set", 0xF8, latin1, kXtermAcsc, {"\xB0", false}},
        {"the last code is Latin-1's no-break space", 0xFF, latin1, kXtermAcsc, {"\xA0", false}},
        {"° in ASCII through the alternate set", 0xF8, asciiOnly, kXtermAcsc, {"f", true}},
        {"─ through the alternate set", 0xC4, latin1, kXtermAcsc, {"q", true}},
        {"═ takes the single line's shape", 0xCD, latin1, kXtermAcsc, {"q", true}},
        {"╘ takes the single corner's shape", 0xD4, asciiOnly, kXtermAcsc, {"m", true}},
        {"▓ as the checkerboard", 0xB2, latin1, kXtermAcsc, {"a", true}},
        {"█ where the entry has a solid block", 0xDB, latin1, kTmuxAcsc, {"0", true}},
        {"█ where it has none", 0xDB, latin1, kXtermAcsc, {"#", false}},
        {"the terminal's own character for a line", 0xC4, asciiOnly, "q\xC4", {"\xC4", true}},
        {"an alternate character that is a control byte is not sent", 0x1A, asciiOnly, "+\020", {">", false}},
        {"a character set that answers with a control byte is not trusted", 0x82, controlBytes, "", {"e", false}},
        {"▄ has no alternate shape", 0xDC, latin1, kTmuxAcsc, {"_", false}},
        {"▀ neither", 0xDF, latin1, kTmuxAcsc, {"\"", false}},
        {"▓ with no alternate set", 0xB2, asciiOnly, "", {"#", false}},
        {"│ with no alternate set", 0xB3, asciiOnly, "", {"|", false}},
        {"─ with no alternate set", 0xC4, asciiOnly, "", {"-", false}},
        {"┌ with no alternate set", 0xDA, asciiOnly, "", {"+", false}},
        {"▬ of the tray row", 0x16, asciiOnly, "", {"=", false}},
        {"÷ in ASCII", 0xF6, asciiOnly, "", {"/", false}},
        {"é in ASCII", 0x82, asciiOnly, "", {"e", false}},
        {"♥ in ASCII", 0x03, asciiOnly, "", {"*", false}},
        {"code 0 is a blank", 0x00, asciiOnly, "", {" ", false}},
        {"the no-break space in ASCII", 0xFF, asciiOnly, "", {" ", false}},
        {"a letter is itself", 'A', asciiOnly, "", {"A", false}},
        {"so is a tilde, which is also an alternate character", '~', latin1, kXtermAcsc, {"~", false}},
    };
    for (const GlyphCase& c : cases) {
        EXPECT_EQ(TerminalGlyphs::forCharset(c.charset, c.acsc)[c.code], c.shown) << c.name;
    }
}

TEST(TerminalGlyphs, InASCIIEveryGlyphIsOnePrintableByte) {
    const TerminalGlyphs glyphs = TerminalGlyphs::forCharset(asciiOnly, "");
    // The counter is an int, since a std::uint8_t would wrap from 255 to 0 and the loop would not
    // end.
    for (int code = 0; code < 256; ++code) {
        const TerminalGlyph& shown = glyphs[static_cast<std::uint8_t>(code)];
        ASSERT_EQ(shown.bytes.size(), 1u) << code;
        EXPECT_GE(shown.bytes[0], ' ') << code;
        EXPECT_LE(shown.bytes[0], '~') << code;
        EXPECT_FALSE(shown.alternate) << code;
    }
    EXPECT_FALSE(glyphs.usesAlternate());
}

TEST(TerminalGlyphs, UTF8ShowsEachGlyphAsItself) {
    const TerminalGlyphs glyphs = TerminalGlyphs::forUtf8();
    EXPECT_EQ(glyphs[0xB2], (TerminalGlyph{"▓", false}));
    EXPECT_EQ(glyphs[0x16], (TerminalGlyph{"▬", false}));
    EXPECT_EQ(glyphs['A'], (TerminalGlyph{"A", false}));
    EXPECT_FALSE(glyphs.usesAlternate());
}

struct LocaleCase {
    const char* locale;
    char32_t glyph;
    std::optional<std::string> bytes;
};

TEST(TerminalGlyphs, TheLocalesCharsetHasWhatItCanShowInOneColumn) {
    // Copied into a string because later setlocale calls may overwrite what the pointer refers to.
    const std::string saved = std::setlocale(LC_CTYPE, nullptr);
    // UTF-8 gives é as two bytes and ▓ as three. It can encode Esc too, yet the answer there is
    // nothing, since a control character fills no column.
    const LocaleCase cases[] = {
        {"C", U'é', std::nullopt},          {"C", U'a', "a"},
        {"C.UTF-8", U'é', "\xC3\xA9"},      {"C.UTF-8", U'▓', "\xE2\x96\x93"},
        {"C.UTF-8", U'\033', std::nullopt},
    };
    for (const LocaleCase& c : cases) {
        ASSERT_NE(std::setlocale(LC_CTYPE, c.locale), nullptr) << c.locale;
        // localeCharset is called after each setlocale, so that the locale just set answers. The
        // glyph is printed as a number because C++20 gives char32_t no output to a char stream.
        EXPECT_EQ(localeCharset()(c.glyph), c.bytes) << c.locale << " " << static_cast<unsigned>(c.glyph);
    }
    std::setlocale(LC_CTYPE, saved.c_str());
}

}  // namespace
}  // namespace figgleberry
