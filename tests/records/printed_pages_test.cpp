// The pages that reach the printer, compared byte for byte with pages typed from the page table.
#include <gtest/gtest.h>

#include <fstream>

#include "records/printed_page.h"
#include "records/user_file.h"
#include "support/file_bytes.h"
#include "support/print_session.h"
#include "support/printed_page.h"

namespace figgleberry {
namespace {

using testing::expectedPageHead;
using testing::expectPage;
using testing::kHighestNumberShown;
using testing::kMainMenuShown;
using testing::kNamePrompt;
using testing::kPrintMenuShown;
using testing::PrintSession;
using testing::readBytes;
using testing::ScriptedRig;

// The rig's calendar starts on 5 March 1996.
constexpr const char* kDate = "03-05-1996";

// Pads the left side of a row to 41 columns: " 7 + 5 =" is 8 characters and takes 33 blanks, " 56
// / 7 =" is 9 and takes 32. The count must not be negative, as the cast would turn it into a huge
// size.
std::string blanks(int count) {
    return std::string(static_cast<std::size_t>(count), ' ');
}

// Prints one worksheet for `letter` with the highest number `highest`; returns the printouts.
std::vector<std::string> printWorksheet(ScriptedRig& rig, const std::string& letter, const std::string& highest) {
    // The closing step waits for the print menu again, so the page is complete and the game has
    // gone on when the printouts are read.
    PrintSession session(rig, {
                                  {kNamePrompt, "Jenny\r"},
                                  {kMainMenuShown, "p\r"},
                                  {kPrintMenuShown, letter + "\r"},
                                  {kHighestNumberShown, highest + "\r"},
                                  {kPrintMenuShown, ""},
                              });
    // An ASSERT cannot be used in a function that returns a value. After a failure here the
    // printouts are still returned, and the callers check their number before indexing.
    EXPECT_TRUE(session.run());
    return rig.printer.printouts();
}

std::vector<std::string> expectedWorksheet(const std::string& problem) {
    // The testing:: qualifier is needed: without it the name finds this one-argument function,
    // which does not fit the call.
    return testing::expectedWorksheet(kReminderText, kDate, problem);
}

// One operation with the pattern its problems must match and the rule its digits must keep.
struct WorksheetCase {
    const char* letter;
    const char* problem;  // one problem with highest number 1, '#' for a digit
    // Equals the number of '#' in the problem, since it is the stride used to cut a line's digits
    // into problems: 2 for " # + # =", 1 for " # / 1 =".
    std::size_t digitsPerProblem;
    // Whether the digits of one problem respect highest number 1.
    bool (*withinBounds)(const int* digits);
};

// The 58 lines are 9 of head and then a row on every fourth line, 10, 14 and so on to 58. That
// makes 13 rows: twelve with two problems and a last one with a single problem, 25 in all.
TEST(WorksheetPage, TwentyFiveProblemsOnFiftyEightLinesWithHighestNumberOne) {
    // The highest number bounds a different operand for each letter: the first for addition and
    // multiplication, the second for subtraction. Subtraction must also not go below zero, so 5 -
    // 1 passes and 0 - 1 does not.
    const WorksheetCase cases[] = {
        {"a", " # + # =", 2, [](const int* d) { return d[0] <= 1; }},
        {"S", " # - # =", 2, [](const int* d) { return d[1] <= 1 && d[1] <= d[0]; }},
        {"m", " # x # =", 2, [](const int* d) { return d[0] <= 1; }},
        // Highest number 1 leaves the facts with divisor 1: dividends 1 to 9.
        {"D", " # / 1 =", 1, [](const int* d) { return d[0] >= 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letter);
        ScriptedRig rig;
        const auto printouts = printWorksheet(rig, c.letter, "1");
        ASSERT_EQ(printouts.size(), 1u);
        const auto page = expectedWorksheet(c.problem);
        ASSERT_EQ(page.size(), 58u);
        // expectPage compares the text and hands back, for each page line, the digits found where
        // the pattern has '#'.
        const auto digits = expectPage(printouts[0], page);
        ASSERT_EQ(digits.size(), 58u);
        int problems = 0;
        for (const auto& line : digits) {
            // A row of two additions holds four digits and is visited at 0 and 2; head and gap
            // lines hold none and add nothing. The bound keeps the check below from reading past
            // the end of a line with too few digits.
            for (std::size_t at = 0; at + c.digitsPerProblem <= line.size(); at += c.digitsPerProblem) {
                EXPECT_TRUE(c.withinBounds(&line[at])) << "a problem beginning with " << line[at];
                ++problems;
            }
        }
        EXPECT_EQ(problems, 25);
        // The last problem on paper is the one the game drew last.
        const auto& last = digits[57];
        // Guards the indexing below, and shows that the last row holds one problem, not two.
        ASSERT_EQ(last.size(), c.digitsPerProblem) << "the digits of the problem on page line 58";
        if (c.digitsPerProblem == 2) {
            EXPECT_EQ(last[0], rig.program.state.firstOperand);
            EXPECT_EQ(last[1], rig.program.state.secondOperand);
        } else {
            // Among the facts with divisor 1 the index counts from zero, so a dividend of 9 goes
            // with index 8.
            EXPECT_EQ(last[0], rig.program.state.divisionIndex + 1);
        }
        EXPECT_EQ(rig.program.state.copyCounter, 2);
        EXPECT_EQ(rig.program.state.quitRequested, 0);
    }
}

TEST(WorksheetPage, SecondOperandsOfAdditionRangeOverZeroToNine) {
    ScriptedRig rig;
    const auto printouts = printWorksheet(rig, "A", "1");
    ASSERT_EQ(printouts.size(), 1u);
    bool seen[10] = {};
    for (const auto& line : expectPage(printouts[0], expectedWorksheet(" # + # ="))) {
        // Digits alternate between first and second operand, so the odd positions are the second
        // ones: from 1, 7, 0, 3 this takes 7 and 3.
        for (std::size_t at = 1; at < line.size(); at += 2) {
            seen[line[at]] = true;
        }
    }
    // Only the first operand is bounded: 25 draws over ten values show most of them.
    int distinct = 0;
    for (const bool value : seen) {
        distinct += value ? 1 : 0;
    }
    // Shows that the second operand is not held to a low range. If the draws are even, 25 of them
    // miss all three values with a chance of 0.7 to the power 25, roughly one in 7,500.
    EXPECT_TRUE(seen[9] || seen[8] || seen[7]);
    EXPECT_GE(distinct, 6);
}

TEST(WorksheetPage, ReminderLineIsSeventySixCharactersEndingWithTheDate) {
    ScriptedRig rig;
    const auto printouts = printWorksheet(rig, "M", "9");
    ASSERT_EQ(printouts.size(), 1u);
    const std::string& page = printouts[0];
    std::vector<std::string> lines;
    // Only text followed by "\r\n" becomes a line, so the count of 58 below also requires the last
    // problem to have its line end. Stepping by 2 skips both bytes.
    for (std::size_t start = 0, end; (end = page.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(page.substr(start, end - start));
    }
    ASSERT_EQ(lines.size(), 58u);
    EXPECT_EQ(lines[5].size(), 76u);
    EXPECT_EQ(lines[5].substr(0, 4), "    ");
    // Ten characters from index 66 end exactly at 76, so the date closes the line.
    EXPECT_EQ(lines[5].substr(66, 10), kDate);
    EXPECT_EQ(lines[6].size(), 76u);
    // The printout ends with its last line; no form feed is sent to push the page out.
    EXPECT_EQ(page.find('\f'), std::string::npos);
    for (const auto& line : lines) {
        EXPECT_LE(line.size(), 76u) << line;
    }
    // A two-digit dividend or product still starts the right side in column 42.
    for (int row = 0; row < 12; ++row) {
        const std::string& line = lines[static_cast<std::size_t>(9 + 4 * row)];
        // Index 41 is column 42, the blank that opens the right problem, and index 42 is its first
        // digit.
        EXPECT_EQ(line[41], ' ') << line;
        EXPECT_NE(line[42], ' ') << line;
        // The last character that is not a blank within the first 41 columns must be the first
        // '=', so the left problem is followed by padding alone. In " 9 x 9 =" both searches give
        // index 7.
        EXPECT_EQ(line.find_last_not_of(' ', 40), line.find('=')) << line;
    }
}

struct MissedCase {
    const char* name;
    const char* file;
    std::vector<std::string> rows;  // page lines from line 10
};

TEST(MissedProblemsPage, TwoLinesOfTheFileToARow) {
    // Each row is followed by three of these five-blank lines, so rows start four page lines
    // apart.
    const std::string gap(5, ' ');
    // A missing right side still prints one blank after the padding, which makes such a row 42
    // characters long.
    const MissedCase cases[] = {
        {"an empty file prints only the head", "", {}},
        {"one line has a blank right side", " 7 + 5 =\r\n", {" 7 + 5 =" + blanks(33) + " ", gap, gap, gap}},
        {"two lines make one row", " 7 + 5 =\r\n 9 - 4 =\r\n", {" 7 + 5 =" + blanks(33) + " 9 - 4 =", gap, gap, gap}},
        {"three lines make two rows, the second with a blank right side",
         " 7 + 5 =\r\n 9 - 4 =\r\n 56 / 7 =\r\n",
         {" 7 + 5 =" + blanks(33) + " 9 - 4 =", gap, gap, gap, " 56 / 7 =" + blanks(32) + " ", gap, gap, gap}},
        {"a last line without its line end is read whole",
         " 3 x 4 =\r\n 8 - 2 =",
         {" 3 x 4 =" + blanks(33) + " 8 - 2 =", gap, gap, gap}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRig rig;
        std::ofstream(rig.folder / "Jenny.DAT", std::ios::binary) << c.file;
        PrintSession session(rig, {
                                      {kNamePrompt, "Jenny\r"},
                                      {kMainMenuShown, "P\r"},
                                      {kPrintMenuShown, "p\r"},
                                      {kPrintMenuShown, ""},
                                  });
        EXPECT_TRUE(session.run());
        ASSERT_EQ(rig.printer.printouts().size(), 1u);
        std::vector<std::string> page = expectedPageHead(kReminderText, kDate);
        page.insert(page.end(), c.rows.begin(), c.rows.end());
        expectPage(rig.printer.printouts()[0], page);
        // The list is read from the user file, which must not stay open once the menu is back.
        EXPECT_EQ(rig.program.files.mode(), FileMode::Closed);
        EXPECT_EQ(rig.program.state.quitRequested, 0);
    }
}

// Files that a parent or a teacher opened in a text editor: entering the child's name leaves
// the file as it is, the missed list prints one problem per line whatever the line ends, sends
// the printer no control byte but its own line ends, and the next miss goes on a line of its own.
struct HandEditedCase {
    const char* name;
    std::string file;
    std::vector<std::string> rows;  // page lines from line 10
    std::string afterAMiss;         // the file once 7 + 5 is missed
};

TEST(MissedProblemsPage, FilesEditedByHand) {
    using namespace std::string_literals;
    const std::string gap(5, ' ');
    // Control bytes inside a line print as blanks, so "\f 3 + 4 =\f" grows to ten characters and
    // takes 31 blanks of padding. Reading stops at a byte 26, and the next miss is written in its
    // place, which drops the older lines behind it.
    const HandEditedCase cases[] = {
        {"the last line without its line end",
         " 3 + 4 ="s,
         {" 3 + 4 =" + blanks(33) + " ", gap, gap, gap},
         " 3 + 4 =\r\n 7 + 5 =\r\n"},
        {"saved with line feeds alone",
         " 3 + 4 =\n 8 - 2 =\n 9 x 1 =\n"s,
         {" 3 + 4 =" + blanks(33) + " 8 - 2 =", gap, gap, gap, " 9 x 1 =" + blanks(33) + " ", gap, gap, gap},
         " 3 + 4 =\n 8 - 2 =\n 9 x 1 =\n 7 + 5 =\r\n"},
        {"saved with carriage returns alone",
         " 3 + 4 =\r 8 - 2 =\r"s,
         {" 3 + 4 =" + blanks(33) + " 8 - 2 =", gap, gap, gap},
         " 3 + 4 =\r 8 - 2 =\r 7 + 5 =\r\n"},
        {"line feed, then carriage return, between two lines",
         " 1 + 1 =\n\r 2 + 2 ="s,
         {" 1 + 1 =" + blanks(33) + " 2 + 2 =", gap, gap, gap},
         " 1 + 1 =\n\r 2 + 2 =\r\n 7 + 5 =\r\n"},
        {"form feeds, a tab and an escape",
         "\f 3 + 4 =\f\r\n 8\t- 2 =\x1b\r\n"s,
         {"  3 + 4 = " + blanks(31) + " 8 - 2 = ", gap, gap, gap},
         "\f 3 + 4 =\f\r\n 8\t- 2 =\x1b\r\n 7 + 5 =\r\n"},
        {"a byte 26 with older lines behind it",
         " 3 + 4 =\r\n\x1a 9 - 9 =\r\n"s,
         {" 3 + 4 =" + blanks(33) + " ", gap, gap, gap},
         " 3 + 4 =\r\n 7 + 5 =\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRig rig;
        const auto file = rig.folder / "Jenny.DAT";
        std::ofstream(file, std::ios::binary) << c.file;
        // The check at the main menu runs between entering the name and printing, so a change made
        // by the name entry is told apart from one made by the printout.
        PrintSession session(rig, {
                                      {kNamePrompt, "Jenny\r"},
                                      {kMainMenuShown, "P\r", [&] { EXPECT_EQ(readBytes(file), c.file); }},
                                      {kPrintMenuShown, "p\r"},
                                      {kPrintMenuShown, ""},
                                  });
        EXPECT_TRUE(session.run());
        ASSERT_EQ(rig.printer.printouts().size(), 1u);
        const std::string& printout = rig.printer.printouts()[0];
        std::vector<std::string> page = expectedPageHead(kReminderText, kDate);
        page.insert(page.end(), c.rows.begin(), c.rows.end());
        expectPage(printout, page);
        for (std::size_t at = 0; at < printout.size(); ++at) {
            // Without the unsigned type, a byte above 127 could be negative and be mistaken for a
            // control byte.
            const auto byte = static_cast<unsigned char>(printout[at]);
            // A 13 counts only with a 10 after it, and a 10 only with a 13 before it. Looking one
            // past the final byte is defined for a std::string and yields a zero.
            const bool lineEnd =
                (byte == 13 && printout[at + 1] == 10) || (byte == 10 && at > 0 && printout[at - 1] == 13);
            EXPECT_TRUE(byte >= 32 || lineEnd) << "control byte " << int{byte} << " sent at byte " << at;
        }
        EXPECT_EQ(readBytes(file), c.file) << "the printout changed the file";
        // Called directly on the same program, whose user name the session has set. It must come
        // after the comparison above, since it changes the file.
        logMissedProblem(rig.program, Operation::Addition, 7, 5);
        EXPECT_EQ(readBytes(file), c.afterAMiss);
    }
}

}  // namespace
}  // namespace figgleberry
