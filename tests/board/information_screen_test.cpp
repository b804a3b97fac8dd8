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
    "▓ Open an issue.         └──────┘      ▓",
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
        rig.program.console.setWidth(40);
        drawFrame(rig.program.console);
        drawTitleLine(rig.program.console);
        // Something on the Board that the screen must not show.
        drawFace(rig.program.console, SmileFace);
        rig.program.console.locate(14, 3);
        rig.program.console.print("left over");
    }
    ScriptedRig rig;
};

TEST_F(InformationScreen, ShowsTheCreditsUntilAKeyThenLeavesTheBoardClearedAndTheMakersLine) {
    rig.keys.type("x", 3h);
    showInformationScreen(rig.program.console);
    EXPECT_EQ(rig.clock.now(), 3h + 0ms);
    // What was on the display while it waited.
    expectRows(rig.display.shown(), 1, kInformationGlyphs, kInformationColours);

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

TEST_F(InformationScreen, InABrowserItPointsToTheSitesHelpPageAndTheBrowser) {
    rig.keys.type("x", 1s);
    showInformationScreen(rig.program.console, HelpPlace::Website);
    std::vector<std::string> glyphs = kInformationGlyphs;
    glyphs[6] = "▓ Read the help             │          ▓";
    glyphs[7] = "▓ page: the Help            ╘          ▓";
    glyphs[8] = "▓ link below.                          ▓";
    glyphs[14] = "▓ file named after them in the browser.▓";
    expectRows(rig.display.shown(), 1, glyphs, kInformationColours);
}

TEST_F(InformationScreen, TheKeyThatEndsItNeverReachesTheNextField) {
    rig.keys.type("x", 1s);
    rig.keys.type("Zo\r", 1s);
    showInformationScreen(rig.program.console);
    readEntryField(rig.program, NameField);
    EXPECT_EQ(rig.program.state.userName, "Zo");
}

}  // namespace
}  // namespace figgleberry
