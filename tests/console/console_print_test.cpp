/*
 * Checks how the console places text: when an item moves to the next row, when rows scroll, how
 * colours become an attribute byte, and which arguments are refused. An item that does not fit in
 * the rest of its row starts a new one. A row filled to its last column leaves the cursor just
 * past it, and the move to the next row waits until something more is printed. Row 25 stands
 * apart, since neither scrolling nor clear() touches it.
 */
#include <gtest/gtest.h>

#include "console/device_error.h"
#include "support/scripted_rig.h"

namespace figgleberry {
namespace {

using testing::ScriptedRig;

// One item printed at a given column of row 10, where it must land, and where the cursor must be
// afterwards. A cursor column of 41 means the row is full and the wrap is still to come.
struct PrintCase {
    const char* name;
    int column;
    const char* text;
    bool number;      // print the value 5 as a number instead of the text
    int expectedRow;  // where the first character lands
    int expectedColumn;
    int cursorRowAfter;
    int cursorColumnAfter;
};

class ConsolePrint : public ::testing::Test {
protected:
    void SetUp() override {
        console.setWidth(40);
        console.locate(10, 1);
    }
    ScriptedRig rig;
    // Has to stay below rig: members are set up in the order of their declaration, and this one
    // refers into it.
    Console& console = rig.program.console;
};

// The number 5 takes three cells, " 5 ". From column 38 it ends in column 40 and fits; from 39 it
// would need column 41, so it moves to row 11 and leaves the cursor in column 4. The 45 characters
// fit in no row: they start row 11, fill its 40 cells and put 5 more in row 12, which leaves
// column 6.
TEST_F(ConsolePrint, FitTestAndPendingWrap) {
    const std::string longText(45, 'x');
    const PrintCase cases[] = {
        {"number fits exactly at 38", 38, nullptr, true, 10, 38, 10, 41},
        {"number at 39 moves to the next row", 39, nullptr, true, 11, 1, 11, 4},
        {"three characters at 39 move", 39, "abc", false, 11, 1, 11, 4},
        {"three characters at 38 fill the row, wrap pending", 38, "abc", false, 10, 38, 10, 41},
        {"an item longer than a row starts a row and wraps inside", 5, longText.c_str(), false, 11, 1, 12, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        console.clear();
        console.locate(10, c.column);
        if (c.number) {
            console.printNumber(5);
        } else {
            console.print(c.text);
        }
        // A number starts with the blank that holds the place of its sign, so a blank is expected
        // there.
        EXPECT_EQ(rig.screen().at(c.expectedRow, c.expectedColumn).glyph, c.number ? ' ' : c.text[0]);
        EXPECT_EQ(console.cursorRow(), c.cursorRowAfter);
        EXPECT_EQ(console.cursorColumn(), c.cursorColumnAfter);
    }
    console.clear();
    console.locate(10, 38);
    console.printNumber(5);
    EXPECT_EQ(rig.cells(10, 38, 3), " 5 ");
}

TEST_F(ConsolePrint, PendingWrapThenAnyItemStartsTheNextRow) {
    console.locate(10, 38);
    console.print("abc");
    console.print("d");
    EXPECT_EQ(rig.cells(11, 1, 1), "d");
    EXPECT_EQ(rig.cells(10, 38, 3), "abc");
}

// The line end uses up the waiting wrap. Were both carried out, the cursor would stand in row 23
// with an empty row 22 above it.
TEST_F(ConsolePrint, FullRowWithLineEndLeavesNoEmptyRow) {
    console.locate(21, 1);
    console.printLine(std::string(40, 'x'));
    EXPECT_EQ(console.cursorRow(), 22);
    EXPECT_EQ(console.cursorColumn(), 1);
    EXPECT_EQ(rig.row(1), std::string(40, ' '));
}

TEST_F(ConsolePrint, LineEndOnRows24And25ScrollsOnlyRows1To24) {
    for (int startRow : {24, 25}) {
        SCOPED_TRACE(startRow);
        console.setColor(7, 0);
        console.clear();
        console.locate(1, 1);
        console.print("top");
        console.locate(2, 1);
        console.print("second");
        console.locate(25, 1);
        console.print("bottom");
        console.setColor(15, 1);
        console.locate(startRow, 10);
        console.printLine("X");
        // The rows moved up by one: "second" came from row 2, and "top" is gone.
        EXPECT_EQ(rig.cells(1, 1, 6), "second");
        EXPECT_EQ(console.cursorRow(), 24);
        EXPECT_EQ(console.cursorColumn(), 1);
        // The new row 24 is blank in the current colours.
        EXPECT_EQ(rig.screen().at(24, 40).attribute, 0x1F);
        EXPECT_EQ(rig.cells(25, 1, 6), "bottom");
        if (startRow == 24) {
            // An X printed in row 24 moves up with the scrolling; one in row 25 stays where it is.
            EXPECT_EQ(rig.cells(23, 10, 1), "X");
        } else {
            EXPECT_EQ(rig.cells(25, 10, 1), "X");
        }
        // clear() leaves row 25 alone, so "bottom" is blanked by hand before the next pass.
        console.setColor(7, 0);
        console.locate(25, 1);
        console.print("      ");
    }
}

// The low four bits of the foreground stay as they are, its bit of 16 becomes 0x80, and only the
// low three bits of the background count. So 31 on 2 gives 0x80 + 0x20 + 0x0F = 0xAF, and
// background 8 comes out as 0.
TEST_F(ConsolePrint, AttributeByteFromColours) {
    const struct {
        int foreground, background;
        std::uint8_t attribute;
    } cases[] = {{7, 0, 0x07}, {15, 2, 0x2F}, {31, 2, 0xAF}, {1, 8, 0x01}, {14, 15, 0x7E}, {16, 0, 0x80}};
    for (const auto& c : cases) {
        console.setColor(c.foreground, c.background);
        console.locate(3, 3);
        console.print("A");
        EXPECT_EQ(rig.screen().at(3, 3).attribute, c.attribute) << c.foreground << " on " << c.background;
    }
}

TEST_F(ConsolePrint, OutOfRangeArgumentsRaiseIllegalFunctionCall) {
    const auto expectError5 = [](auto&& call) {
        try {
            call();
            ADD_FAILURE() << "no error raised";
        } catch (const DeviceError& error) {
            EXPECT_EQ(error.number(), 5);
        }
    };
    // Most of these values lie just outside the range: rows run from 1 to 25, columns to the width
    // of 40, foregrounds from 0 to 31 and backgrounds from 0 to 15.
    expectError5([&] { console.locate(0, 1); });
    expectError5([&] { console.locate(26, 1); });
    expectError5([&] { console.locate(1, 41); });
    expectError5([&] { console.setColor(32, 0); });
    expectError5([&] { console.setColor(-1, 0); });
    expectError5([&] { console.setColor(7, 16); });
    expectError5([&] { console.setWidth(60); });
    expectError5([&] { console.sleep(-1); });
}

TEST_F(ConsolePrint, ClearLeavesRow25AndSetWidthBlanksEverything) {
    console.locate(25, 1);
    console.print("keep");
    console.setColor(15, 2);
    console.clear();
    EXPECT_EQ(rig.cells(25, 1, 4), "keep");
    EXPECT_EQ(rig.screen().at(1, 1).attribute, 0x2F);
    console.setColor(7, 0);
    console.setWidth(80);
    // Unlike clear(), a change of width blanks row 25 too, and it takes the cursor back to row 1.
    EXPECT_EQ(rig.cells(25, 1, 4), "    ");
    EXPECT_EQ(console.width(), 80);
    EXPECT_EQ(console.cursorRow(), 1);
}

}  // namespace
}  // namespace figgleberry
