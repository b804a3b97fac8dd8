/*
 * Checks the information screen in three respects: the picture it shows while it waits, the Board
 * it leaves behind, and the key that ends it. The key is scripted before the call, since
 * showInformationScreen returns only once a key has come, and the waiting runs on the rig's own
 * clock, so hours pass at once. After the call the rig holds two pictures: display.shown() still
 * has the one from the wait, while screen() has the Board as it was cleared afterwards. The texts
 * depend on the program's origin, so a test sets that before the call.
 */
#include "board/information_screen.h"

#include <gtest/gtest.h>

#include "board/faces.h"
#include "board/frame.h"
#include "board/title_line.h"
#include "program/entry_field.h"
#include "support/screen_check.h"
#include "support/scripted_rig.h"

namespace figgleberry {
namespace {

using namespace std::chrono_literals;
using namespace figgleberry::testing;

// The whole screen, rows 1 to 25, for a game whose guide is in the sources, as SetUp sets it. Each
// entry is one row of 40 cells, and entry 0 is row 1, so the line about README.md stands in row 7
// and the makers' line in row 23. Text and face share rows 4 to 12, so a longer text there would
// run into the face.
const std::vector<std::string> kInformationGlyphs{
    kFrameRow,
    kClearedRow,
    "▓ Figgleberry v1.5                     ▓",
    "▓ Figgleberry team       _      _      ▓",
    "▓                        ┌┐    ┌┐      ▓",
    "▓ Need some help?        ▀┘    ▀┘      ▓",
    "▓ Read README.md in         │          ▓",
    "▓ the folder the            ╘          ▓",
    "▓ game came in.                        ▓",
    "▓                       └┬▄▄▄▄▄▄┬┘     ▓",
    "▓ Found a problem?       │▀▀▀▀▀▀│      ▓",
    "▓ README tells how.      └──────┘      ▓",
    kClearedRow,
    "▓ Each child's missed problems go to a ▓",
    "▓ file named after them in this folder.▓",
    kClearedRow,
    "▓ Press a key. Esc in the menu leaves. ▓",
    kClearedRow,
    kTrayRow,
    kFrameRow,
    kFrameRow,
    kBlankRow,
    kMakersRow,
    kBlankRow,
    kBlankRow,
};
// Row for row the colours of kInformationGlyphs; the two lists must keep the same length and
// order. L marks the two questions in rows 6 and 11 and the request for a key in row 17.
const std::vector<std::string> kInformationColours{
    kFrameColours,
    kClearedColours,
    kClearedColours,
    kClearedColours,
    kClearedColours,
    "bLLLLLLLLLLLLLLLLLLWWWWWWWWWWWWWWWWWWWWb",
    kClearedColours,
    kClearedColours,
    kClearedColours,
    kClearedColours,
    "bLLLLLLLLLLLLLLLLLWWWWWWWWWWWWWWWWWWWWWb",
    kClearedColours,
    kClearedColours,
    kClearedColours,
    kClearedColours,
    kClearedColours,
    "bLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLb",
    kClearedColours,
    kTrayColours,
    kFrameColours,
    kFrameColours,
    kBlackColours,
    kTitleColours,
    kBlackColours,
    kBlackColours,
};

class InformationScreen : public ::testing::Test {
protected:
    void SetUp() override {
        // Fixed here because the guide's place decides the texts in kInformationGlyphs. Tests for
        // other origins overwrite it before they show the screen.
        rig.program.origin.guide = GameOrigin::Guide::InTheSources;
        rig.program.console.setWidth(40);
        drawFrame(rig.program.console);
        drawTitleLine(rig.program.console);
        // Something on the Board that the screen must not show.
        drawFace(rig.program.console, SmileFace);
        // Row 14 gets a text of its own on the information screen, so anything left of these words
        // would spoil the comparison.
        rig.program.console.locate(14, 3);
        rig.program.console.print("left over");
    }
    ScriptedRig rig;
};

TEST_F(InformationScreen, ShowsTheCreditsUntilAKeyThenLeavesTheBoardClearedAndTheMakersLine) {
    // One key after three hours: the screen has to wait for it without a time limit and return at
    // that very moment, as the clock check below shows.
    rig.keys.type("x", 3h);
    showInformationScreen(rig.program.console, rig.program.origin);
    EXPECT_EQ(rig.clock.now(), 3h + 0ms);
    // What was on the display while it waited.
    expectRows(rig.display.shown(), 1, kInformationGlyphs, kInformationColours);

    // Here the live screen is compared, no longer the display. Credits and face are gone from rows
    // 2 to 18, but row 23 keeps the makers' line that took the place of the title line drawn in
    // SetUp.
    std::vector<std::string> glyphs{kFrameRow};
    std::vector<std::string> colours{kFrameColours};
    for (int row = 2; row <= 18; ++row) {
        glyphs.push_back(kClearedRow);
        colours.push_back(kClearedColours);
    }
    glyphs.insert(glyphs.end(), {kTrayRow, kFrameRow, kFrameRow, kBlankRow, kMakersRow});
    colours.insert(colours.end(), {kTrayColours, kFrameColours, kFrameColours, kBlackColours, kTitleColours});
    expectRows(rig.screen(), 1, glyphs, colours);
}

// One way of starting the game and the texts it must lead to. The strings are padded with blanks
// to the full width of their columns, 18 for the guide and 38 for the files, because whole
// stretches of cells are compared.
struct OriginCase {
    const char* name;
    GameOrigin origin;
    // Columns 2 to 19 of rows 7 to 9, and columns 2 to 39 of rows 14 and 15.
    std::vector<std::string> guide;
    std::vector<std::string> files;
};

// A folder is broken only behind a slash, and a line has room for 17 characters after its leading
// blank. "/usr/local/share/" has exactly 17 and fits, with "doc/figgleberry/" below it.
// "/opt/school-games/share/doc/figgleberry/" has 40, more than two lines hold, so its front gives
// way to "...".
TEST_F(InformationScreen, TheHelpTellsWhereTheGuideAndTheFilesAreForEachWayTheGameWasStarted) {
    using Guide = GameOrigin::Guide;
    // Shared by the cases that keep the files in the game's folder. The desktop menu and the
    // browser have wordings of their own.
    const std::vector<std::string> filesHere{" Each child's missed problems go to a ",
                                             " file named after them in this folder."};
    const OriginCase cases[] = {
        {"a source checkout, in a terminal",
         {Guide::InTheSources, "", false},
         {" Read README.md in", " the folder the   ", " game came in.    "},
         filesHere},
        {"the package, in a terminal",
         {Guide::Installed, "/usr/share/doc/figgleberry/", false},
         {" Read README.md in", " /usr/share/doc/  ", " figgleberry/     "},
         filesHere},
        {"the package, from the desktop menu",
         {Guide::Installed, "/usr/share/doc/figgleberry/", true},
         {" Read README.md in", " /usr/share/doc/  ", " figgleberry/     "},
         {" Missed problems go to a file named   ", " after the child, in your home folder."}},
        {"installed into /usr/local",
         {Guide::Installed, "/usr/local/share/doc/figgleberry/", false},
         {" Read README.md in", " /usr/local/share/", " doc/figgleberry/ "},
         filesHere},
        {"installed where the whole folder does not fit",
         {Guide::Installed, "/opt/school-games/share/doc/figgleberry/", false},
         {" Read README.md in", " .../share/       ", " doc/figgleberry/ "},
         filesHere},
        {"the site, in a web browser",
         {Guide::Website, "", false},
         {" Read the help    ", " page: the Help   ", " link below.      "},
         {" Each child's missed problems go to a ", " file named after them in the browser."}},
        {"a binary with its guide nowhere to be found",
         {Guide::Unknown, "", false},
         {" Read the README  ", " that came with   ", " the game.        "},
         filesHere},
    };
    // All cases run on one rig, so each screen also has to cover what the case before it left.
    for (const OriginCase& c : cases) {
        rig.program.origin = c.origin;
        rig.keys.type("x", 1s);
        showInformationScreen(rig.program.console, rig.program.origin);
        const ScreenBuffer& shown = rig.display.shown();
        for (int row = 7; row <= 9; ++row) {
            // Row 7 is entry 0 of the guide lines, as row 14 is entry 0 of the file lines below.
            EXPECT_EQ(cellsOf(shown, row, 2, 18), c.guide[row - 7]) << c.name << ", row " << row;
        }
        for (int row = 14; row <= 15; ++row) {
            EXPECT_EQ(cellsOf(shown, row, 2, 38), c.files[row - 14]) << c.name << ", row " << row;
        }
    }
}

// Row 12 is not part of the table above. With the guide in the sources the same cells read "
// README tells how.".
TEST_F(InformationScreen, OnTheWebsiteProblemsAreReportedAsTheHelpPageTells) {
    rig.program.origin.guide = GameOrigin::Guide::Website;
    rig.keys.type("x", 1s);
    showInformationScreen(rig.program.console, rig.program.origin);
    // Columns 2 to 19: the face covers the rest of the row.
    EXPECT_EQ(cellsOf(rig.display.shown(), 12, 2, 18), " Help tells how.  ");
}

// The x must be used up by the information screen. Were it still queued, the field would read it
// ahead of "Zo" and the name would come out wrong.
TEST_F(InformationScreen, TheKeyThatEndsItNeverReachesTheNextField) {
    rig.keys.type("x", 1s);
    rig.keys.type("Zo\r", 1s);
    showInformationScreen(rig.program.console, rig.program.origin);
    readEntryField(rig.program, NameField);
    EXPECT_EQ(rig.program.state.userName, "Zo");
}

}  // namespace
}  // namespace figgleberry
