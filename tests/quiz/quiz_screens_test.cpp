// The quiz screens as their tables give them, typed by hand.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "board/erasers.h"
#include "board/frame.h"
#include "board/highest_number_question.h"
#include "program/problems.h"
#include "quiz/answer_feedback.h"
#include "quiz/praise.h"
#include "quiz/quiz_loop.h"
#include "quiz_child.h"
#include "support/file_bytes.h"
#include "support/screen_check.h"
#include "support/scripted_rig.h"

namespace figgleberry {
namespace {

using testing::readBytes;

using testing::boardLegend;
using testing::expectRows;
using testing::rawCells;
using testing::ScriptedRig;

const std::string kClearedRow = "▓                                      ▓";
const std::string kClearedColours = "bWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWb";

// The board legend, and the two score counts on black.
std::vector<ColourKey> scoreLegend() {
    std::vector<ColourKey> legend = boardLegend();
    legend.push_back({'G', 10, 0});
    legend.push_back({'R', 12, 0});
    return legend;
}

// Holds a program with an empty framed board, a filled division table and a named child. A test
// reads the final screen from the rig, or one from the middle of a reaction from held.
class QuizScreen : public ::testing::Test {
protected:
    // A wrong answer is written to the user file, so its name must be set before a reaction runs.
    // The division tests need the table filled before they choose an index.
    void SetUp() override {
        rig.program.console.setWidth(40);
        drawFrame(rig.program.console);
        clearBoard(rig.program.console);
        buildDivisionTable(state);
        state.userName = "Jenny";
        state.userFileName = "Jenny.DAT";
    }
    // Runs `action` to its wait for a key the script does not have, leaving its screen.
    template <class Action>
    void untilItWaitsForAKey(Action action) {
        // The rig throws when a key is wanted and none is left, which freezes the question on the
        // screen. An action that returns by itself fails here too.
        EXPECT_THROW(action(), ScriptEnded);
    }
    // Keeps the last screen presented while `condition` holds.
    void keepScreenWhile(std::function<bool(const ScreenBuffer&)> condition) {
        // The condition is captured by value because the observer runs after this function has
        // returned. If nothing matches, held stays as constructed.
        rig.display.observe([this, condition](const ScreenBuffer& screen, std::chrono::nanoseconds) {
            if (condition(screen)) {
                held = screen;
            }
        });
    }
    ScriptedRig rig;
    // Bound to the rig's program, so it must be declared after the rig: members are initialised in
    // order of declaration.
    GameState& state = rig.program.state;
    ScreenBuffer held;
};

TEST_F(QuizScreen, OpeningWithANameOfFiveLetters) {
    untilItWaitsForAKey([&] { askHighestNumber(rig.program); });
    expectRows(rig.screen(), 5,
               {
                   "▓   This quiz            ┌┐    ┌┐      ▓",
                   "▓   will have            ▀┘    ▀┘      ▓",
                   "▓      25                   │          ▓",
                   "▓   questions.              ╘          ▓",
               },
               {
                   "bWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWb",
                   "bWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWb",
                   "bWWWLLLLLLLLLLWWWWWWWWWWWWWWWWWWWWWWWWWb",
                   "bWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWb",
               });
    // The comma is highlighted with the name: six L cells, columns 3 to 8, for five letters.
    expectRows(rig.screen(), 15,
               {
                   "▓ Jenny,what's the highest you know? _ ▓",
                   "▓                                      ▓",
                   "▓        (Enter a number 1 - 9)        ▓",
               },
               {
                   "bWLLLLLLWWWWWWWWWWWWWWWWWWWWWWWWWWWWW*Wb",
                   "bWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWb",
                   "bWWWWWWddddddddddddddddddddddddWWWWWWWWb",
               });
}

TEST_F(QuizScreen, OpeningWithANameOfSixLetters) {
    state.userName = "Jennie";
    untilItWaitsForAKey([&] { askHighestNumber(rig.program); });
    expectRows(rig.screen(), 15, {"▓   Jennie,     how high can you go? _ ▓"},
               {"bWWWLLLLLLLWWWWWWWWWWWWWWWWWWWWWWWWWW*Wb"});
}

TEST_F(QuizScreen, TheHighestNumberIsReadAndTheBoardLeftClear) {
    // 0 is outside the range offered and a is no digit. Both are typed ahead of the 7 to show that
    // they neither end the entry nor spoil its value.
    rig.keys.type("0a7\r");
    askHighestNumber(rig.program);
    EXPECT_EQ(state.highestNumber, 7);
    EXPECT_EQ(state.quitRequested, 0);
    for (int row = 2; row <= 18; ++row) {
        EXPECT_EQ(rig.row(row), kClearedRow) << row;
    }
}

TEST_F(QuizScreen, EquationsOnRowFive) {
    // The answer typed to the previous question goes with the new equation.
    rig.program.console.locate(5, 14);
    rig.program.console.print("42");
    // Division takes its numbers from the table by divisionIndex, which counts from 0: 0 is 1 ÷ 1
    // and 80 is 81 ÷ 9. Its operands are left 0 here. The other operations take first and second.
    const struct {
        const char* name;
        Operation operation;
        std::int16_t first;
        std::int16_t second;
        std::int16_t divisionIndex;
        std::string row;
    } cases[] = {
        {"7 + 5", Operation::Addition, 7, 5, 0, "▓    7 + 5 =                           ▓"},
        {"0 x 6", Operation::Multiplication, 0, 6, 0, "▓    0 x 6 =                           ▓"},
        {"5 - 5", Operation::Subtraction, 5, 5, 0, "▓    5 - 5 =                           ▓"},
        {"81 ÷ 9: the sign takes the dividend's trailing blank", Operation::Division, 0, 0, 80,
         "▓    81÷ 9 =                           ▓"},
        {"1 ÷ 1", Operation::Division, 0, 0, 0, "▓    1 ÷ 1 =                           ▓"},
    };
    // The cases share one screen, so each equation must also wipe the one before: 1 ÷ 1 follows 81
    // ÷ 9 and may leave no stray digit.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state.firstOperand = c.first;
        state.secondOperand = c.second;
        state.divisionIndex = c.divisionIndex;
        showEquation(rig.program, c.operation);
        expectRows(rig.screen(), 5, {c.row}, {kClearedColours});
    }
}

TEST_F(QuizScreen, ScoreHeaderOverTheTitleLine) {
    showScoreHeader(rig.program);
    // The gaps after CORRECT (columns 23 to 27) and INCORRECT (from 37) are where the reactions
    // write their counts.
    expectRows(rig.screen(), 23, {" QUESTION      CORRECT     INCORRECT    "},
               {"kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk"}, scoreLegend());
}

// equationRow is row 15 while "No" shows. fileLine is what the reaction adds to the user file; it
// stops at the equals sign and holds no result.
struct WrongCase {
    const char* name;
    Operation operation;
    std::int16_t first;
    std::int16_t second;
    std::int16_t answer;
    std::string equationRow;
    std::string fileLine;
};

TEST_F(QuizScreen, WrongAnswerReaction) {
    // The first digit stands one cell right of the column in the case's name, in 25 and 26,
    // because a blank is printed before the number.
    const WrongCase cases[] = {
        {"9 x 9 from column 24", Operation::Multiplication, 9, 9, 81, "▓                       9 x 9 = 81     ▓",
         " 9 x 9 =\r\n"},
        {"9 + 9 from column 25", Operation::Addition, 9, 9, 18, "▓                        9 + 9 = 18    ▓",
         " 9 + 9 =\r\n"},
    };
    // Both misses are appended to the same file, so the expected text grows: 10 bytes after the
    // first case, 20 after the second.
    std::string fileSoFar;
    // The file as it was when "No" was first seen: a game ended while "No" shows keeps its miss.
    std::optional<std::string> fileWhenNoShown;
    rig.display.observe([&](const ScreenBuffer& screen, std::chrono::nanoseconds) {
        // "No" is gone when the reaction returns, so it must be caught while presented. The screen
        // is replaced at each match, but the file is read at the first, which proves that writing
        // came before showing.
        if (rawCells(screen, 13, 29, 2) == "No") {
            held = screen;
            if (!fileWhenNoShown) {
                fileWhenNoShown = readBytes(rig.folder / "Jenny.DAT");
            }
        }
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state.firstOperand = c.first;
        state.secondOperand = c.second;
        state.correctAnswer = c.answer;
        state.typedAnswer = 7;
        // Without this the second case would be compared with the file as read during the first.
        fileWhenNoShown.reset();
        reactToWrongAnswer(rig.program, c.operation);
        expectRows(held, 13, {"▓                           No         ▓", kClearedRow, c.equationRow},
                   {kClearedColours, kClearedColours, kClearedColours});
        fileSoFar += c.fileLine;
        // An empty optional equals no string, so this also fails when "No" did not appear.
        EXPECT_EQ(fileWhenNoShown, fileSoFar);
        EXPECT_EQ(readBytes(rig.folder / "Jenny.DAT"), fileSoFar);
        // Afterwards the face area is clear again.
        for (int row = 4; row <= 18; ++row) {
            EXPECT_EQ(rawCells(rig.screen(), row, 20, 19), std::string(19, ' ')) << row;
        }
    }
    // The count of wrong answers, and nothing behind "CORRECT".
    EXPECT_EQ(rawCells(rig.screen(), 23, 23, 4), std::string(4, ' '));
    EXPECT_EQ(rawCells(rig.screen(), 23, 37, 3), " 2 ");
    EXPECT_EQ(rig.screen().at(23, 38).attribute, attributeOf(12, 0));
}

TEST_F(QuizScreen, AWrongDivisionIsLoggedWithASlash) {
    state.divisionIndex = 80;
    // Must run before the reaction: the test sets no operands or result itself, and entry 80 has
    // to become 81, 9 and 9.
    solveProblem(state, Operation::Division);
    keepScreenWhile([](const ScreenBuffer& screen) { return rawCells(screen, 13, 29, 2) == "No"; });
    reactToWrongAnswer(rig.program, Operation::Division);
    // Here the items follow each other: the dividend keeps its trailing blank.
    expectRows(held, 15, {"▓                       81 ÷ 9 = 9     ▓"}, {kClearedColours});
    EXPECT_EQ(readBytes(rig.folder / "Jenny.DAT"), " 81 / 9 =\r\n");
}

// Every praise text at its column on row 14, typed from the praise table.
const std::map<std::string, int> kPraiseColumns{
    {"CORRECT!", 26},        {"TOO COOL!", 26},   {"COOL!", 28},
    {"VERY GOOD!", 25},      {"YES!", 28},        {"GREAT!", 27},
    {"GOOD JOB!", 26},       {"PERFECT!", 26},    {"GROOVY!", 27},
    {"FANTASTIC!", 25},      {"FAR OUT!", 26},    {"OUT'A SIGHT!", 24},
    {"SUPER!", 27},          {"TERRIFIC!", 26},   {"BRAVO!", 27},
    {"OUTSTANDING!", 24},    {"WOW!", 28},        {"WELL DONE!", 25},
    {"WAY TO GO!", 25},      {"HOW SMART!", 25},  {"BINGO!", 27},
    {"HURRAY FOR YOU!", 23}, {"NICE WORK!", 25},  {"LOOKING GOOD!", 24},
    {"KNEW YOU COULD!", 23}, {"YOU GOT IT!", 24},
};

// The text standing on row 14 of the Board and the column it starts in.
std::pair<std::string, int> praiseOnRow14(const ScreenBuffer& screen) {
    // The border cells are left out, so index 0 of the string is column 2. A praise found at index
    // 25 therefore starts in column 27, as BINGO! should.
    const std::string row = rawCells(screen, 14, 2, 38);
    const auto first = row.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {"", 0};
    }
    return {row.substr(first, row.find_last_not_of(' ') - first + 1), static_cast<int>(first) + 2};
}

TEST(Praise, EveryTextAtItsColumnAndTheEndsHalfAsOften) {
    std::map<std::string, int> seen;
    constexpr int kPraises = 5200;
    ScriptedRig rig;
    rig.program.console.setWidth(40);
    drawFrame(rig.program.console);
    // The fixed seed makes the counts repeatable, so the tolerances below do not fail by chance.
    seedRandomSource(rig.program, 4711.0f);
    for (int draw = 0; draw < kPraises; ++draw) {
        // A short praise would otherwise leave the ends of a longer one beside it, and the row
        // would match no text.
        clearBoard(rig.program.console);
        showPraise(rig.program);
        const auto [text, column] = praiseOnRow14(rig.screen());
        const auto praise = kPraiseColumns.find(text);
        // Must stop the test here: the next check reads through the iterator.
        ASSERT_NE(praise, kPraiseColumns.end()) << text;
        ASSERT_EQ(column, praise->second) << text;
        ASSERT_EQ(rig.screen().at(14, column).attribute, attributeOf(15, 2));
        ++seen[text];
    }
    // Each text counted was found in the table, so equal sizes mean that all 26 came up. This
    // comes before the lookups by name below, which would insert a missing text with a count of 0.
    EXPECT_EQ(seen.size(), kPraiseColumns.size());
    // 5200 / 25 is 208 for an inner text, give or take 41.6, and 104 for the first and last. The
    // shares add up to 1: 24 inner texts at 1/25 and two ends at 1/50.
    const double inner = kPraises / 25.0;
    EXPECT_NEAR(seen["CORRECT!"], inner / 2, inner * 0.2);
    EXPECT_NEAR(seen["YOU GOT IT!"], inner / 2, inner * 0.2);
    EXPECT_NEAR(seen["BINGO!"], inner, inner * 0.2);
}

TEST_F(QuizScreen, RightAnswerReaction) {
    state.correctCount = 8;
    keepScreenWhile([](const ScreenBuffer& screen) { return rawCells(screen, 14, 20, 19) != std::string(19, ' '); });
    reactToRightAnswer(rig.program);
    EXPECT_EQ(state.correctCount, 9);
    // The laughing face with a praise below it while the reaction holds; then the face area is clear.
    expectRows(held, 11, {"▓                        │▀▀▀▀▀▀│      ▓", "▓                        └──────┘      ▓"},
               {kClearedColours, kClearedColours});
    const auto [text, column] = praiseOnRow14(held);
    ASSERT_TRUE(kPraiseColumns.count(text)) << text;
    EXPECT_EQ(column, kPraiseColumns.at(text));
    for (int row = 4; row <= 18; ++row) {
        EXPECT_EQ(rawCells(rig.screen(), row, 20, 19), std::string(19, ' ')) << row;
    }
    EXPECT_EQ(rawCells(rig.screen(), 23, 23, 3), " 9 ");
    EXPECT_EQ(rig.screen().at(23, 24).attribute, attributeOf(10, 0));
    EXPECT_EQ(rawCells(rig.screen(), 23, 37, 3), "   ");
    EXPECT_FALSE(std::filesystem::exists(rig.folder / "Jenny.DAT"));
}

// A tone entry as a failure shows it: "1047 Hz for 109375 us", "gap of 15625 us".
std::string describe(const ToneEntry& entry) {
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(entry.duration).count();
    // Uncounted silence is a gap, while a counted entry of 0 Hz is a pause and reads "0 Hz for
    // 125000 us", so a failure message keeps the two apart.
    if (!entry.counted) {
        return (entry.frequency == 0 ? "gap of " : "uncounted sound of ") + std::to_string(micros) + " us";
    }
    return std::to_string(entry.frequency) + " Hz for " + std::to_string(micros) + " us";
}

// What each reaction hands the speaker, typed from the speaker's table of tune texts: the right
// answer's scale with its gaps, then the pause and the high C; the wrong answer's one low tone.
TEST_F(QuizScreen, EachReactionSoundsItsRowsOfTheTuneTable) {
    std::vector<std::string> rightAnswer;
    for (const int hertz : {1047, 1175, 1319, 1397, 1568, 1760, 1976}) {
        // Sound and gap make 125000 us together, and the note sounds for 7/8 of it.
        rightAnswer.push_back(std::to_string(hertz) + " Hz for 109375 us");
        rightAnswer.push_back("gap of 15625 us");
    }
    // The pause has no gap of its own. The high C again sounds for 7/8 of its 250000 us: 218750,
    // then a gap of 31250.
    rightAnswer.insert(rightAnswer.end(), {"0 Hz for 125000 us", "2093 Hz for 218750 us", "gap of 31250 us"});

    reactToRightAnswer(rig.program);
    std::vector<std::string> sounded;
    for (const PlayedTone& played : rig.tones.played()) {
        sounded.push_back(describe(played.entry));
    }
    EXPECT_EQ(sounded, rightAnswer);

    const std::size_t before = rig.tones.played().size();
    state.userFileName = "Jenny.DAT";
    reactToWrongAnswer(rig.program, Operation::Addition);
    ASSERT_EQ(rig.tones.played().size(), before + 1);
    const ToneEntry& tone = rig.tones.played().back().entry;
    EXPECT_TRUE(tone.counted);
    EXPECT_EQ(tone.frequency, 150);
    // 8 clock ticks of 1/18.2 s: about 0.44 s.
    const double milliseconds = std::chrono::duration<double, std::milli>(tone.duration).count();
    EXPECT_NEAR(milliseconds, 8 / 18.2 * 1000, 1.0);
}

}  // namespace
}  // namespace figgleberry
