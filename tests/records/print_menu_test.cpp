// The print menu: its screen, its letters and its ways back.
#include <gtest/gtest.h>

#include <fstream>

#include "support/print_session.h"

namespace figgleberry {
namespace {

using testing::kHighestNumberShown;
using testing::kMainMenuShown;
using testing::kNamePrompt;
using testing::kPrintMenuShown;
using testing::PrintSession;
using testing::ScriptedRig;

// Plays whole game sessions from the name prompt to the print menu and checks the screen, the
// printer and the game state there. Each test gives PrintSession a list of steps, each naming a
// text awaited on screen and the keys to type, some with a check to run at that point. The order
// of the steps is the path the program must take, and run() has to report success. As each session
// has its own ScriptedRig, counters and printer output start afresh every time.
constexpr char kEsc = '\x1b';

// One run of text in a single foreground colour. A menu word takes two entries, as its letter is
// lit differently from the rest: "A" at column 4 in 14, then "ddition" at column 5 in 15.
struct MenuText {
    int row;
    int column;
    const char* text;
    int foreground;  // all on green
};

TEST(PrintMenu, DrawsItsTableWithTheMendedSpelling) {
    ScriptedRig rig;
    const MenuText expected[] = {
        {4, 4, "Print 25 Problems", 10},
        {11, 4, "Or Print", 10},
        {6, 4, "A", 14},
        {6, 5, "ddition", 15},
        {7, 4, "S", 14},
        {7, 5, "ubtraction", 15},
        {8, 4, "M", 14},
        {8, 5, "ultiplication", 15},
        {9, 4, "D", 14},
        {9, 5, "ivision", 15},
        {13, 4, "P", 11},
        {13, 5, "roblems you've missed", 15},
        {17, 4, "Jenny,", 10},
        {17, 11, "what would you like to do?", 15},
    };
    // The last step types nothing, so its check sees the menu as it was drawn, before any key
    // could change it.
    PrintSession session(
        rig, {
                 {kNamePrompt, "Jenny\r"},
                 {kMainMenuShown, "p\r"},
                 {kPrintMenuShown, "",
                  [&] {
                      for (const auto& text : expected) {
                          SCOPED_TRACE(text.text);
                          // Taking size() as the number of columns works because these texts are
                          // plain ASCII, one byte to a cell. The face checked below is not: its
                          // eight cells hold box-drawing characters of several bytes, so its width
                          // is given as a number.
                          const std::string glyphs(text.text);
                          EXPECT_EQ(rig.cells(text.row, text.column, static_cast<int>(glyphs.size())), glyphs);

                          // Colour belongs to a cell, so each one is checked; a boundary off by
                          // one between "A" and "ddition" shows up as a failure at one offset.
                          for (int offset = 0; offset < static_cast<int>(glyphs.size()); ++offset) {
                              const auto attribute = rig.screen().at(text.row, text.column + offset).attribute;
                              EXPECT_EQ(foregroundOf(attribute), text.foreground) << "column " << offset;
                              EXPECT_EQ(backgroundOf(attribute), 2) << "column " << offset;
                          }
                      }
                      // The laughing face, and the field's cursor at column 38.
                      EXPECT_EQ(rig.cells(5, 26, 8), "┌┐    ┌┐");
                      EXPECT_EQ(rig.cells(17, 38, 1), "_");
                      // Below the menu the Board is clear.
                      EXPECT_EQ(rig.cells(15, 2, 38), std::string(38, ' '));
                  }},
             });
    EXPECT_TRUE(session.run());
}

TEST(PrintMenu, WorksheetLettersInEitherCaseAskTheHighestNumber) {
    for (const char* letter : {"a", "A", "s", "S", "m", "M", "d", "D"}) {
        SCOPED_TRACE(letter);
        // A new rig for every letter keeps copyCounter comparable: it must be at its starting
        // value each time.
        ScriptedRig rig;
        PrintSession session(rig, {
                                      {kNamePrompt, "Jenny\r"},
                                      {kMainMenuShown, "p\r"},
                                      {kPrintMenuShown, std::string(letter) + "\r"},
                                      {kHighestNumberShown, std::string(1, kEsc)},
                                      {kPrintMenuShown, ""},
                                  });
        EXPECT_TRUE(session.run());
        // Esc at the question prints nothing and comes back to this menu.
        EXPECT_TRUE(rig.printer.bytes().empty());
        // Still 1, because only a finished worksheet moves the counter on; the worksheet page
        // tests find 2 after one printout.
        EXPECT_EQ(rig.program.state.copyCounter, 1);
        EXPECT_EQ(rig.program.state.quitRequested, 0);
    }
}

// Unlike the worksheet letters, P asks no highest number: the step after the letter is already the
// print menu again.
TEST(PrintMenu, PInEitherCasePrintsTheMissedProblems) {
    for (const char* letter : {"p", "P"}) {
        SCOPED_TRACE(letter);
        ScriptedRig rig;
        // The temporary stream closes at the end of this statement, so the problem is on disk
        // before the session starts. Binary mode keeps the "\r\n" as written.
        std::ofstream(rig.folder / "Jenny.DAT", std::ios::binary) << " 7 + 5 =\r\n";
        PrintSession session(rig, {
                                      {kNamePrompt, "Jenny\r"},
                                      {kMainMenuShown, "p\r"},
                                      {kPrintMenuShown, std::string(letter) + "\r"},
                                      {kPrintMenuShown, ""},
                                  });
        EXPECT_TRUE(session.run());
        // This has to stop the test when it fails, as the next line indexes the first printout.
        ASSERT_EQ(rig.printer.printouts().size(), 1u);
        EXPECT_NE(rig.printer.printouts()[0].find(" 7 + 5 ="), std::string::npos);
    }
}

TEST(PrintMenu, AnUnlistedLetterRedrawsTheMenuWithoutClearingTheBoard) {
    ScriptedRig rig;
    PrintSession session(rig, {
                                  {kNamePrompt, "Jenny\r"},
                                  {kMainMenuShown, "p\r"},
                                  {kPrintMenuShown, "x\r",
                                   [&] {
                                       // A mark a board clear would wipe out.
                                       rig.program.console.locate(15, 2);
                                       // Row 15 is blank when the menu is drawn, so nothing in a
                                       // redraw covers these four cells. They can vanish only if
                                       // the Board is cleared.
                                       rig.program.console.print("MARK");
                                   }},
                                  {kPrintMenuShown, "",
                                   [&] {
                                       EXPECT_EQ(rig.cells(15, 2, 4), "MARK");
                                       EXPECT_EQ(rig.cells(17, 38, 1), "_");
                                       // The mark alone would also survive if nothing happened, so
                                       // the heading and the empty field are checked along with
                                       // it.
                                       EXPECT_EQ(rig.cells(4, 4, 17), "Print 25 Problems");
                                   }},
                              });
    EXPECT_TRUE(session.run());
    EXPECT_TRUE(rig.printer.bytes().empty());
}

TEST(PrintMenu, EscBeforeAnyLetterGoesBackToTheMainMenu) {
    ScriptedRig rig;
    PrintSession session(rig, {
                                  {kNamePrompt, "Jenny\r"},
                                  {kMainMenuShown, "p\r"},
                                  {kPrintMenuShown, std::string(1, kEsc)},
                                  {kMainMenuShown, "",
                                   [&] {
                                       // Leaving the print menu is a step back and must not count
                                       // as a wish to quit the game.
                                       EXPECT_EQ(rig.program.state.quitRequested, 0);
                                       // The Board was cleared on the way: nothing of the print menu is left.
                                       EXPECT_EQ(rig.row(4).find("Print 25"), std::string::npos);
                                       EXPECT_EQ(rig.row(13).find("missed"), std::string::npos);
                                   }},
                              });
    EXPECT_TRUE(session.run());
}

// Here Esc follows a letter that was typed but not entered. The letter still leads to the
// question, yet no answer may print: neither a valid number with Enter nor a second Esc.
TEST(PrintMenu, AThenEscShowsTheWorksheetQuestionAndPrintsNothing) {
    for (const std::string& answer : {std::string("3\r"), std::string(1, kEsc)}) {
        // The trace describes the answer in words because a raw escape byte would be unreadable in
        // a failure message.
        SCOPED_TRACE(answer == "3\r" ? "a number and Enter" : "Esc");
        ScriptedRig rig;
        PrintSession session(rig, {
                                      {kNamePrompt, "Jenny\r"},
                                      {kMainMenuShown, "p\r"},
                                      {kPrintMenuShown, "A" + std::string(1, kEsc)},
                                      {kHighestNumberShown, answer},
                                      {kPrintMenuShown, "",
                                       [&] {
                                           EXPECT_EQ(rig.program.state.quitRequested, 0);
                                           EXPECT_EQ(rig.program.state.copyCounter, 1);
                                       }},
                                  });
        EXPECT_TRUE(session.run());
        EXPECT_TRUE(rig.printer.bytes().empty());
    }
}

}  // namespace
}  // namespace figgleberry
