/*
 * Plays whole sessions of the program, from the opening to the name field, the menu and the
 * ending, and compares the screens with full pictures of glyphs and colours. Keys are queued with
 * delays, then rig.run() plays them: it gives no value when the script runs out while the program
 * still wants a key, and the exit status when the program ended by itself. The screen shown last
 * is therefore the one the program was waiting on. Screens that come and go during a run are
 * caught by watch, which has to be set up before run.
 */
#include <gtest/gtest.h>

#include <functional>

#include "support/screen_check.h"
#include "support/scripted_rig.h"

namespace figgleberry {
namespace {

using namespace std::chrono_literals;
using namespace figgleberry::testing;

// The greeting over the last opening picture: the Board's blocks still show around the texts and
// the face, and the name field's blinking cursor waits at column 29.
const std::vector<std::string> kGreetingGlyphs{
    kFrameRow,
    kBoardRow,
    kBoardRow,
    "▓██HI!█████████████      _      _     █▓",
    "▓██████████████████      ┌┐    ┌┐     █▓",
    "▓██My name is██████      ▀┘    ▀┘     █▓",
    "▓██Nimbo Slatewhisk,        │         █▓",
    "▓██but you can█████         ╘         █▓",
    "▓██call me Nimbo.██                   █▓",
    "▓██████████████████     └┬▄▄▄▄▄▄┬┘    █▓",
    "▓██All my friends do.    │▀▀▀▀▀▀│     █▓",
    "▓██████████████████      └──────┘     █▓",
    kBoardRow,
    kBoardRow,
    "▓██What is your first name?█_██████████▓",
    kBoardRow,
    kBoardRow,
    kBoardRow,
    kTrayRow,
    kFrameRow,
    kFrameRow,
    kBlankRow,
    kTitleRow,
    kBlankRow,
    kBlankRow,
};
// One letter for each cell of kGreetingGlyphs, so a text that moves or grows needs a change in
// both tables. The * in row 15 is the blinking cursor in column 29.
const std::vector<std::string> kGreetingColours{
    kFrameColours,
    kBoardColours,
    kBoardColours,
    "bggLLLgggggggggggggWWWWWWWWWWWWWWWWWWWgb",
    "bggggggggggggggggggWWWWWWWWWWWWWWWWWWWgb",
    "bggWWWWWWWWWWggggggWWWWWWWWWWWWWWWWWWWgb",
    "bggWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWgb",
    "bggWWWWWWWWWWWgggggWWWWWWWWWWWWWWWWWWWgb",
    "bggWWWWWWWWWWWWWWggWWWWWWWWWWWWWWWWWWWgb",
    "bggggggggggggggggggWWWWWWWWWWWWWWWWWWWgb",
    "bggWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWgb",
    "bggggggggggggggggggWWWWWWWWWWWWWWWWWWWgb",
    kBoardColours,
    kBoardColours,
    "bggWWWWWWWWWWWWWWWWWWWWWWWWg*ggggggggggb",
    kBoardColours,
    kBoardColours,
    kBoardColours,
    kTrayColours,
    kFrameColours,
    kFrameColours,
    kBlackColours,
    kTitleColours,
    kBlackColours,
    kBlackColours,
};

// The menu on the cleared Board with the smiling face; "Multiplication" is spelt right.
const std::vector<std::string> kMenuGlyphs{
    kFrameRow,
    kClearedRow,
    kClearedRow,
    "▓  Addition              _      _      ▓",
    "▓  Subtraction           ┌┐    ┌┐      ▓",
    "▓  Multiplication        ▀┘    ▀┘      ▓",
    "▓  Division                 │          ▓",
    "▓                           ╘          ▓",
    "▓  Information                         ▓",
    "▓  Print                └┬▄▄▄▄▄▄┬┘     ▓",
    "▓  Change User           └──────┘      ▓",
    "▓  Empty Your File                     ▓",
    kClearedRow,
    kClearedRow,
    kClearedRow,
    kClearedRow,
    "▓  Sam,   what would you like to do? _ ▓",
    kClearedRow,
    kTrayRow,
    kFrameRow,
    kFrameRow,
    kBlankRow,
    kTitleRow,
    kBlankRow,
    kBlankRow,
};
// The first letter of each choice has its own colour in column 4: Y for the four operations, C for
// the other four. The * is the cursor of the empty menu field in column 38. Row 17 of the glyphs
// greets Sam, so a test that compares with this picture has to give that name.
const std::vector<std::string> kMenuColours{
    kFrameColours,
    kClearedColours,
    kClearedColours,
    "bWWYWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWb",
    "bWWYWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWb",
    "bWWYWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWb",
    "bWWYWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWb",
    kClearedColours,
    "bWWCWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWb",
    "bWWCWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWb",
    "bWWCWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWb",
    "bWWCWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWb",
    kClearedColours,
    kClearedColours,
    kClearedColours,
    kClearedColours,
    "bWWLLLLWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW*Wb",
    kClearedColours,
    kTrayColours,
    kFrameColours,
    kFrameColours,
    kBlackColours,
    kTitleColours,
    kBlackColours,
    kBlackColours,
};

// Calls `seen` with every screen the display shows.
void watch(ScriptedRig& rig, std::function<void(const ScreenBuffer&)> seen) {
    // The callback is moved into the observer because it is called long after watch has returned;
    // whatever it captures by reference must outlive the run.
    rig.display.observe(
        [seen = std::move(seen)](const ScreenBuffer& screen, std::chrono::nanoseconds) { seen(screen); });
}

// The width is tested first because the program also shows 80-column screens, whose rows are not
// the 40-column lines compared here.
bool showsCredits(const ScreenBuffer& screen) {
    return screen.width == 40 && glyphRow(screen, 23) == kMakersRow &&
           glyphRow(screen, 3) == "▓ Figgleberry v1.5                     ▓";
}

TEST(StartUpScreens, TheGreetingAfterStartUp) {
    ScriptedRig rig;
    EXPECT_EQ(rig.run(), std::nullopt);  // waiting in the name field
    expectRows(rig.display.shown(), 1, kGreetingGlyphs, kGreetingColours);
}

TEST(StartUpScreens, TheMainMenuAfterTheName) {
    ScriptedRig rig;
    // Three seconds take the name past the first second, in which a key is thrown away.
    rig.keys.type("Sam\r", 3s);
    EXPECT_EQ(rig.run(), std::nullopt);  // waiting in the menu field
    expectRows(rig.display.shown(), 1, kMenuGlyphs, kMenuColours);
}

TEST(StartUpScreens, AKeyInTheFirstSecondIsDroppedAndKeysDuringTheOpeningReachTheNameField) {
    ScriptedRig rig;
    rig.keys.type("Q", 500ms);             // ends the 1-second wait and is thrown away
    rig.keys.type("Sam\r", 300ms, 300ms);  // during the first tune and the pictures
    EXPECT_EQ(rig.run(), std::nullopt);
    // Shows both halves at once: a kept Q would give "QSam", and a key lost during the opening
    // would shorten the name.
    EXPECT_EQ(rig.program.state.userName, "Sam");
    expectRows(rig.display.shown(), 1, kMenuGlyphs, kMenuColours);
}

TEST(MainMenu, InformationShowsTheCreditsUntilAKeyThenTheMenuWithItsTitleLine) {
    ScriptedRig rig;
    bool credits = false;
    // Once true the flag stays true, since the menu has replaced the credits by the time the run
    // ends.
    watch(rig, [&](const ScreenBuffer& screen) { credits = credits || showsCredits(screen); });
    rig.keys.type("Sam\r", 3s);
    rig.keys.type("i\r");
    rig.keys.type("x", 5s);
    EXPECT_EQ(rig.run(), std::nullopt);
    EXPECT_TRUE(credits);
    EXPECT_EQ(rig.program.state.menuChoice, "i");
    // The key that ended the credits is gone: the menu field is empty again.
    expectRows(rig.display.shown(), 1, kMenuGlyphs, kMenuColours);
}

TEST(MainMenu, ChangeUserRunsTheStartUpAgainAndForgetsTheName) {
    ScriptedRig rig;
    // The blanks beside the corners matter: the smiling mouth in the same row is └┬▄▄▄▄▄▄┬┘ and
    // must not match.
    const std::string grimaceMouth = "      ┬▄▄▄▄▄▄┬     ";
    std::vector<std::string> namesAtOpening;
    bool grimacing = false;
    watch(rig, [&](const ScreenBuffer& screen) {
        const bool now = screen.width == 40 && glyphRow(screen, 10).find(grimaceMouth) != std::string::npos;
        // Only the change to the grimace counts, so several screens in a row with the same face
        // add one name, not one each.
        if (now && !grimacing) {
            namesAtOpening.push_back(rig.program.state.userName);
        }
        grimacing = now;
    });
    rig.keys.type("Sam\r", 3s);
    rig.keys.type("c\r");
    // Change User brings back the first second that drops a key, so Tom waits as long as Sam did.
    rig.keys.type("Tom\r", 3s);
    EXPECT_EQ(rig.run(), std::nullopt);
    // One entry for each opening. The second is empty too, so Sam was forgotten before the
    // pictures began and not merely overwritten by Tom.
    EXPECT_EQ(namesAtOpening, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(rig.program.state.userName, "Tom");
    EXPECT_EQ(glyphRow(rig.display.shown(), 17), "▓  Tom,   what would you like to do? _ ▓");
}

TEST(MainMenu, EscInTheNameOrMenuFieldEndsWithStatus0AfterTheCredits) {
    const struct {
        const char* name;
        const char* keys;
    } cases[] = {{"name field", "\x1b"}, {"menu field", "Sam\r\x1b"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRig rig;
        bool credits = false;
        watch(rig, [&](const ScreenBuffer& screen) { credits = credits || showsCredits(screen); });
        rig.keys.type(c.keys, 3s);
        rig.keys.type("x");
        // A field that ignored Esc would leave the program waiting, and run would give no value
        // instead of 0.
        EXPECT_EQ(rig.run(), 0);
        EXPECT_TRUE(credits);
        EXPECT_TRUE(rig.keys.exhausted()) << "the credits waited for the key";
        const ScreenBuffer& last = rig.display.shown();
        // The program leaves an 80-column screen with all 25 rows blank, so nothing of the
        // 40-column board remains.
        EXPECT_EQ(last.width, 80);
        for (int row = 1; row <= 25; ++row) {
            EXPECT_EQ(glyphRow(last, row), std::string(80, ' ')) << "row " << row;
            EXPECT_EQ(colourRow(last, row, boardLegend()), std::string(80, 'k')) << "row " << row;
        }
    }
}

}  // namespace
}  // namespace figgleberry
