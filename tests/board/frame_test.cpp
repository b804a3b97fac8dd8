/*
 * Checks, cell by cell, what the functions that draw and erase the Board leave on a 40-column
 * screen. A test starts from a freshly drawn frame, calls at most one more of these functions, and
 * compares rows of glyphs, each with a matching row of colour letters, against lists built in
 * screen order. The lists carry no row numbers: the number given to expectRows is the screen row
 * of their first entry, so an entry added or left out shifts all that follow.
 */
#include "board/frame.h"

#include <gtest/gtest.h>

#include "board/erasers.h"
#include "board/title_line.h"
#include "support/screen_check.h"
#include "support/scripted_rig.h"

namespace figgleberry {
namespace {

using namespace figgleberry::testing;

class BoardScenery : public ::testing::Test {
protected:
    void SetUp() override {
        rig.program.console.setWidth(40);
        drawFrame(rig.program.console);
    }
    ScriptedRig rig;
};

TEST_F(BoardScenery, FrameBoardAndTrayRow) {
    std::vector<std::string> glyphs{kFrameRow};
    std::vector<std::string> colours{kFrameColours};
    for (int row = 2; row <= 18; ++row) {
        glyphs.push_back(kBoardRow);
        colours.push_back(kBoardColours);
    }
    // Rows 19 to 25. With the frame row and the 17 Board rows above they make up all 25 rows of
    // the screen.
    glyphs.insert(glyphs.end(), {kTrayRow, kFrameRow, kFrameRow, kBlankRow, kBlankRow, kBlankRow, kBlankRow});
    colours.insert(colours.end(), {kTrayColours, kFrameColours, kFrameColours, kBlackColours, kBlackColours,
                                   kBlackColours, kBlackColours});
    expectRows(rig.screen(), 1, glyphs, colours);
}

TEST_F(BoardScenery, ClearBoardBlanksRows2To18AndKeepsTheTrayRow) {
    clearBoard(rig.program.console);
    std::vector<std::string> glyphs{kFrameRow};
    std::vector<std::string> colours{kFrameColours};
    for (int row = 2; row <= 18; ++row) {
        glyphs.push_back(kClearedRow);
        colours.push_back(kClearedColours);
    }
    glyphs.insert(glyphs.end(), {kTrayRow, kFrameRow, kFrameRow});
    colours.insert(colours.end(), {kTrayColours, kFrameColours, kFrameColours});
    expectRows(rig.screen(), 1, glyphs, colours);
    // The colour stays white on green for the texts that follow.
    rig.program.console.locate(5, 5);
    rig.program.console.print("x");
    // Background 2 fills the high half of the attribute byte and foreground 15 the low half, which
    // gives 0x2F.
    EXPECT_EQ(rig.screen().at(5, 5).attribute, 0x2F);
}

TEST_F(BoardScenery, ClearFaceAreaBlanksColumns20To38OfRows4To18Only) {
    Console& console = rig.program.console;
    console.setColor(14, 2);
    for (int row = 2; row <= 18; ++row) {
        console.locate(row, 2);
        // 38 characters from column 2 end in column 39, so the frame in columns 1 and 40 stays
        // whole.
        console.print("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx");
    }
    clearFaceArea(rig.program.console);
    const std::string untouched = "▓xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx▓";
    const std::string untouchedColours = "bYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYb";
    std::vector<std::string> glyphs{untouched, untouched};
    std::vector<std::string> colours{untouchedColours, untouchedColours};
    for (int row = 4; row <= 18; ++row) {
        // 18 x from column 2 reach column 19, the 19 blanks cover columns 20 to 38, and one x is
        // left in column 39.
        glyphs.push_back("▓xxxxxxxxxxxxxxxxxx                   x▓");
        colours.push_back("bYYYYYYYYYYYYYYYYYYWWWWWWWWWWWWWWWWWWWYb");
    }
    glyphs.push_back(kTrayRow);
    colours.push_back(kTrayColours);
    expectRows(rig.screen(), 2, glyphs, colours);
}

TEST_F(BoardScenery, TitleLineInYellowOnRow23) {
    drawTitleLine(rig.program.console);
    // The blank rows 22 and 24 are compared as well, so a title that spills over its row is
    // caught.
    expectRows(rig.screen(), 22, {kBlankRow, kTitleRow, kBlankRow}, {kBlackColours, kTitleColours, kBlackColours});
}

}  // namespace
}  // namespace figgleberry
