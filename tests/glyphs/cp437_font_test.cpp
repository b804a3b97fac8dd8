/*
 * Checks how font text in unifont's hex format is parsed, which files are searched for it and
 * which of them is taken. The parsing tests build a font in memory with fontWithEveryGlyph,
 * sometimes damage one line of it, and read either the glyphs from readUnifontHex or the message
 * through errorOf. The search tests change XDG_DATA_DIRS, which the whole process shares, and put
 * it back before their assertions. The last two tests read the real font from an installed unifont
 * package.
 */
#include "platform/glyphs/cp437_font.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/cp437.h"

namespace figgleberry {
namespace {

// A complete font of a made-up design: every glyph of code page 437 with its code in the top row.
std::string fontWithEveryGlyph() {
    std::ostringstream hex;
    for (int code = 0; code < 256; ++code) {
        char line[64];
        // A line is four digits of code point, a colon and 32 digits of bitmap, two for each of
        // the 16 rows. Code 178 gives "2593:B2" followed by 30 zeros, so the top row identifies
        // the glyph and the other rows are blank.
        std::snprintf(line, sizeof line, "%04X:%02X000000000000000000000000000000\n",
                      static_cast<unsigned>(kCp437ToUnicode[code]), code);
        hex << line;
    }
    return hex.str();
}

std::string errorOf(const std::string& hexText) {
    std::istringstream hex(hexText);
    try {
        readUnifontHex(hex, "test.hex");
    } catch (const FontError& error) {
        return error.what();
    }
    return "no error";
}

TEST(Cp437Font, TakesEachCodesGlyphFromItsUnicodeCodePoint) {
    // The extra U+0000 line has every pixel set. Code 0 must still come out as the blank of
    // U+0020, so a reader that looked up U+0000 for it would give 255 here instead of 32.
    std::istringstream hex("0000:FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF\n" + fontWithEveryGlyph());
    const Cp437Font font = readUnifontHex(hex, "test.hex");
    EXPECT_EQ(font.glyphs[65][0], 65);
    EXPECT_EQ(font.glyphs[178][0], 178);
    EXPECT_EQ(font.glyphs[22][0], 22);
    // 0, 32 and 255 are blanks: U+0020 and U+00A0. The last line for U+0020 wins, shared by 0 and 32.
    EXPECT_EQ(font.glyphs[0][0], font.glyphs[32][0]);
    EXPECT_EQ(font.glyphs[255][0], 255);
    EXPECT_TRUE(font.pixel(128, 0, 0));  // 0x80: bit 7 is the leftmost pixel
    EXPECT_FALSE(font.pixel(128, 1, 0));
    // Code 1 has only bit 0 set, which is the rightmost pixel, x = 7.
    EXPECT_TRUE(font.pixel(1, 7, 0));
}

TEST(Cp437Font, AMissingOrMalformedGlyphIsNamed) {
    std::string withoutShade = fontWithEveryGlyph();
    // 38 characters are the whole line: 4 digits, the colon, 32 digits and the line end. The lines
    // around it stay intact.
    withoutShade.erase(withoutShade.find("2593:"), 38);
    EXPECT_EQ(errorOf(withoutShade), "test.hex has no glyph for U+2593 (code page 437 code 178)");

    std::string wideShade = fontWithEveryGlyph();
    // 32 more zeros after the colon make 64 digits, which is how unifont writes a glyph 16 pixels
    // wide.
    wideShade.insert(wideShade.find("2593:") + 5, 32, '0');
    EXPECT_EQ(errorOf(wideShade), "test.hex: the glyph of U+2593 is not an 8x16 bitmap");

    EXPECT_EQ(errorOf(""), "test.hex has no glyph for U+0020 (code page 437 code 0)");
}

TEST(Cp437Font, AMissingFileSaysWhereItLookedAndWhatToInstall) {
    try {
        loadUnifont({"/nonexistent/a/unifont.hex", "/nonexistent/b/unifont.hex"});
        FAIL() << "no error";
    } catch (const FontError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("/nonexistent/a/unifont.hex"), std::string::npos) << message;
        EXPECT_NE(message.find("/nonexistent/b/unifont.hex"), std::string::npos) << message;
        EXPECT_NE(message.find("apt-get install unifont"), std::string::npos) << message;
    }
}

TEST(Cp437Font, LooksUnderEveryDataFolder) {
    const char* saved = std::getenv("XDG_DATA_DIRS");
    // Copied because the pointer from getenv may no longer be valid once setenv changes the
    // variable.
    const std::string restore = saved != nullptr ? saved : "";
    // The list has an empty entry between the two colons and a slash at its end. The empty entry
    // must add no path, and /usr/share/, already listed, must not be added again as a standard
    // place.
    setenv("XDG_DATA_DIRS", "/opt/share::/usr/share/", 1);
    const auto custom = unifontSearchPath();
    unsetenv("XDG_DATA_DIRS");
    const auto standard = unifontSearchPath();
    // The variable is unset at this point, so there is nothing to do if it was unset before the
    // test.
    if (saved != nullptr) {
        setenv("XDG_DATA_DIRS", restore.c_str(), 1);
    }
    EXPECT_EQ(custom,
              (std::vector<std::filesystem::path>{"/opt/share/unifont/unifont.hex", "/usr/share/unifont/unifont.hex",
                                                  "/usr/local/share/unifont/unifont.hex"}));
    EXPECT_EQ(standard, (std::vector<std::filesystem::path>{"/usr/local/share/unifont/unifont.hex",
                                                            "/usr/share/unifont/unifont.hex"}));
}

TEST(Cp437Font, AListWithoutTheStandardPlacesStillEndsInThem) {
    const char* saved = std::getenv("XDG_DATA_DIRS");
    const std::string restore = saved != nullptr ? saved : "";
    setenv("XDG_DATA_DIRS", "/nonexistent", 1);
    const auto candidates = unifontSearchPath();
    if (saved != nullptr) {
        setenv("XDG_DATA_DIRS", restore.c_str(), 1);
    } else {
        // Unlike in the test above, the variable is still set here, so a variable that was absent
        // before has to be removed again.
        unsetenv("XDG_DATA_DIRS");
    }
    EXPECT_EQ(candidates, (std::vector<std::filesystem::path>{"/nonexistent/unifont/unifont.hex",
                                                              "/usr/local/share/unifont/unifont.hex",
                                                              "/usr/share/unifont/unifont.hex"}));
}

TEST(Cp437Font, ABrokenCopyIsPassedForTheNextAndNamedWhenNoneIsWhole) {
    // The process id keeps test processes that run at the same time from sharing the file.
    const auto broken = std::filesystem::path(::testing::TempDir()) / ("broken-" + std::to_string(getpid()) + ".hex");
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // loadUnifont opens the file. The last line stops after 4 of its 32 digits, like a copy that
    // was cut short.
    std::ofstream(broken) << "0000:00000000000000000000000000000000\n0041:0000";
    const auto whole = std::filesystem::path("/usr/share/unifont/unifont.hex");
    EXPECT_EQ(loadUnifont({broken, whole}).glyphs, loadUnifont({whole}).glyphs);
    try {
        loadUnifont({"/nonexistent/unifont.hex", broken});
        FAIL() << "no error";
    } catch (const FontError& error) {
        const std::string message = error.what();
        // The missing file comes first in the list, yet the message has to name the broken one.
        EXPECT_NE(message.find(broken.string()), std::string::npos) << message;
        EXPECT_NE(message.find("--reinstall unifont"), std::string::npos) << message;
    }
    std::filesystem::remove(broken);
}

TEST(Cp437Font, DebiansUnifontHasEveryGlyph) {
    const Cp437Font font = loadUnifont(unifontSearchPath());
    // ▓ (178) is three quarters lit; a blank has no pixel at all.
    int lit = 0;
    for (int y = 0; y < kGlyphHeight; ++y) {
        for (int x = 0; x < kGlyphWidth; ++x) {
            lit += font.pixel(178, x, y) ? 1 : 0;
            EXPECT_FALSE(font.pixel(' ', x, y));
        }
    }
    // A glyph has 8 x 16 = 128 pixels, and three quarters of them are 96.
    EXPECT_EQ(lit, 96);
}

}  // namespace
}  // namespace figgleberry
