/*
 * Runs the whole program against a scripted child and compares three records of a quiz: what the
 * child saw, the score line on row 23 and the file of missed problems. A test sets up the child,
 * adds a display observer if it needs screens the child does not record, calls run and then
 * inspects the results. The menu list runs out after the chosen quizzes, so the child's Esc at the
 * last menu ends the run.
 */
#include "quiz/quiz_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <ostream>
#include <vector>

#include "console/number_text.h"
#include "quiz_child.h"
#include "support/file_bytes.h"

namespace figgleberry {
namespace {

using testing::readBytes;

using testing::QuizChild;
using testing::rawCells;
using testing::ScriptedRig;

const std::string kTitleRow = "           FIGGLEBERRY v1.5           ";
const std::string kScoreHeader = "QUESTION      CORRECT     INCORRECT";

// A count as it stands on the score line: the number text, then the blank behind it.
std::string scoreCells(int count) {
    // A count of zero shows as blanks, not as a 0. Other counts are padded to four cells, the
    // width the child reads for each of the three counts.
    if (count == 0) {
        return "    ";
    }
    std::string text = numberText(static_cast<std::int16_t>(count));
    text.resize(4, ' ');
    return text;
}

std::string row23(const std::string& title) {
    return " " + title + " ";
}

// One operation with the highest number typed for it, the largest operands that may then appear,
// and its sign on screen and in the file. Addition with highest 4 allows 4 + 9, subtraction with
// highest 6 allows 9 - 6.
struct QuizCase {
    const char* letter;
    const char* highest;
    int firstBound;
    int secondBound;
    const char* screenSign;
    const char* fileSign;
};

// A failing case names its operation rather than the bytes of the case.
void PrintTo(const QuizCase& c, std::ostream* out) {
    *out << "menu letter " << c.letter << ", highest number " << c.highest;
}

class WholeQuiz : public ::testing::TestWithParam<QuizCase> {};

TEST_P(WholeQuiz, TwentyFiveQuestionsAnsweredFromTheScreen) {
    const QuizCase& c = GetParam();
    ScriptedRig rig;
    QuizChild child(rig);
    child.menuLetters = {c.letter};
    child.highestNumber = c.highest;
    child.wrongQuestions = {2, 5, 6, 13, 25};

    bool congratulated = false;
    std::string scoreLineAtTheEnd;
    // The observer sees many screens, so the flag keeps the first one with the congratulation and
    // its score line; later screens replace both.
    rig.display.observe([&](const ScreenBuffer& screen, std::chrono::nanoseconds) {
        if (!congratulated && rawCells(screen, 9, 6, 16) == "CONGRATULATIONS!") {
            congratulated = true;
            scoreLineAtTheEnd = rawCells(screen, 23, 2, 39);
            EXPECT_EQ(rawCells(screen, 10, 6, 16), " You  Finished! ");
            EXPECT_EQ(rawCells(screen, 16, 7, 29), "Look below to see your score.");
        }
    });
    EXPECT_EQ(rig.run(), 0);

    ASSERT_EQ(child.questions.size(), 25u);
    int right = 0;
    int wrong = 0;
    std::string expectedFile;
    for (std::size_t index = 0; index < child.questions.size(); ++index) {
        const auto& seen = child.questions[index];
        SCOPED_TRACE("question " + std::to_string(index + 1));
        EXPECT_EQ(seen.glyph, c.screenSign);
        if (std::string(c.letter) == "D") {
            EXPECT_TRUE(seen.second >= 1 && seen.second <= c.secondBound) << seen.second;
            EXPECT_TRUE(seen.first % seen.second == 0 && seen.first / seen.second >= 1 &&
                        seen.first / seen.second <= 9);
        } else {
            EXPECT_TRUE(seen.first >= 0 && seen.first <= c.firstBound) << seen.first;
            EXPECT_TRUE(seen.second >= 0 && seen.second <= c.secondBound) << seen.second;
            EXPECT_GE(seen.answer, 0);
        }
        // The score line as it stood when the question was asked.
        EXPECT_EQ(seen.questionCells, scoreCells(static_cast<int>(index) + 1));
        // The counts are compared before this answer is added, since the child read them while the
        // question was still open. Question 2 is missed, so its own line still has a blank
        // incorrect count, and the 1 appears at question 3.
        EXPECT_EQ(seen.correctCells, scoreCells(right));
        EXPECT_EQ(seen.incorrectCells, scoreCells(wrong));
        if (seen.answeredWrong) {
            ++wrong;
            expectedFile += numberText(static_cast<std::int16_t>(seen.first)) + c.fileSign +
                            numberText(static_cast<std::int16_t>(seen.second)) + "=\r\n";
        } else {
            ++right;
        }
    }
    EXPECT_EQ(wrong, 5);
    // The file holds the missed problems in the order asked, without an answer behind the equals
    // sign; right answers leave no line.
    EXPECT_EQ(readBytes(rig.folder / "Jenny.DAT"), expectedFile);

    ASSERT_TRUE(congratulated);
    // The pieces make up the 39 cells read from column 2: 8 + 4 + 9 + 4 + 10 + 4. This puts the
    // counts at columns 10, 23 and 37, where the child reads them.
    EXPECT_EQ(scoreLineAtTheEnd, kScoreHeader.substr(0, 8) + scoreCells(25) + "  CORRECT" + scoreCells(right) +
                                     " INCORRECT" + scoreCells(wrong));
    // One menu before the quiz and one after it; the second must have the title back in place of
    // the score line.
    ASSERT_EQ(child.titleRowAtMenu.size(), 2u);
    EXPECT_EQ(child.titleRowAtMenu[1], row23(kTitleRow));
}

INSTANTIATE_TEST_SUITE_P(EachOperation, WholeQuiz,
                         ::testing::Values(QuizCase{"A", "4", 4, 9, "+", "+"}, QuizCase{"s", "6", 9, 6, "-", "-"},
                                           QuizCase{"M", "9", 9, 9, "x", "x"}, QuizCase{"d", "7", 81, 7, "\xF6", "/"}),
                         [](const auto& test) {
                             // Test names have to be unique within the suite; the capital menu
                             // letter gives A, S, M and D.
                             return std::string(1, static_cast<char>(std::toupper(test.param.letter[0])));
                         });

// Checks the score line each question of a session was asked under: its number in its quiz of 25,
// and the answers before it in that quiz. Returns how many of the session's were wrong.
int expectScoreLinesAsAnswered(const std::vector<testing::SeenQuestion>& questions) {
    int right = 0;
    int wrong = 0;
    int wrongInSession = 0;
    for (std::size_t index = 0; index < questions.size(); ++index) {
        const auto& seen = questions[index];
        SCOPED_TRACE("question " + std::to_string(index + 1) + " of the session");
        // Index 25 is question 1 of the second quiz, so both counts start over there, while
        // wrongInSession runs on.
        if (index % 25 == 0) {
            right = 0;
            wrong = 0;
        }
        EXPECT_EQ(seen.questionCells, scoreCells(static_cast<int>(index % 25) + 1));
        EXPECT_EQ(seen.correctCells, scoreCells(right));
        EXPECT_EQ(seen.incorrectCells, scoreCells(wrong));
        // The conditional yields the variable itself, so the increment lands in the chosen count.
        ++(seen.answeredWrong ? wrong : right);
        wrongInSession += seen.answeredWrong ? 1 : 0;
    }
    return wrongInSession;
}

// Each quiz keeps its own score: the second one of a session starts again from nothing.
TEST(QuizScore, TheSecondQuizOfASessionCountsFromZero) {
    ScriptedRig rig;
    QuizChild child(rig);
    child.menuLetters = {"A", "M"};
    // The numbers count through the session: 30 is question 5 of the second quiz. The state at the
    // end therefore holds 24 right and 1 wrong, with nothing carried over from questions 3 and 4.
    child.wrongQuestions = {3, 4, 30};
    EXPECT_EQ(rig.run(), 0);
    ASSERT_EQ(child.questions.size(), 50u);
    EXPECT_EQ(expectScoreLinesAsAnswered(child.questions), 3);
    EXPECT_EQ(rig.program.state.correctCount, 24);
    EXPECT_EQ(rig.program.state.incorrectCount, 1);
}

// Keys typed while a reaction plays or holds go with it: every next answer field starts empty,
// so each answer is judged as the child meant it.
TEST(QuizReactions, KeysTypedDuringThemNeverReachTheNextAnswer) {
    ScriptedRig rig;
    QuizChild child(rig);
    child.menuLetters = {"A"};
    // Includes wrong answers in a row and wrong ones followed by right ones. A stray 3 left in the
    // next field would turn a typed 12 into 312; that answer would be judged wrong, and both the
    // score lines and the number of lines in the file would give it away.
    child.wrongQuestions = {1, 2, 7, 8, 24};
    child.typesDuringReactions = true;
    EXPECT_EQ(rig.run(), 0);
    ASSERT_EQ(child.questions.size(), 25u);
    EXPECT_EQ(expectScoreLinesAsAnswered(child.questions), 5);
    const std::string file = readBytes(rig.folder / "Jenny.DAT");
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 5);
}

// Esc at the highest number leads back to the menu without a quiz: no question, no score header
// and no missed problem. The child has no letters left by then and leaves with a second Esc.
TEST(QuizEscape, AtTheHighestNumberNoQuestionIsShown) {
    ScriptedRig rig;
    QuizChild child(rig);
    child.menuLetters = {"A"};
    child.escapeAtHighestNumber = true;
    bool scoreHeaderShown = false;
    // Collects over the whole run, because a header shown briefly would be gone from the final
    // screen.
    rig.display.observe([&](const ScreenBuffer& screen, std::chrono::nanoseconds) {
        scoreHeaderShown = scoreHeaderShown || rawCells(screen, 23, 2, 8) == "QUESTION";
    });
    EXPECT_EQ(rig.run(), 0);
    EXPECT_TRUE(child.questions.empty());
    EXPECT_FALSE(scoreHeaderShown);
    ASSERT_EQ(child.titleRowAtMenu.size(), 2u);
    EXPECT_EQ(child.titleRowAtMenu[1], row23(kTitleRow));
    EXPECT_EQ(rig.program.state.quitRequested, 0);
    EXPECT_EQ(readBytes(rig.folder / "Jenny.DAT"), "");
}

// Question 1 is right, question 2 wrong and question 3 abandoned, so the counts end at 1 and 1 and
// the file holds question 2 alone. The child still lists three questions, as it records the
// abandoned one too.
TEST(QuizEscape, InTheAnswerFieldTheQuestionIsNotJudged) {
    ScriptedRig rig;
    QuizChild child(rig);
    child.menuLetters = {"M"};
    child.wrongQuestions = {2};
    child.escapeAtQuestion = 3;
    bool congratulated = false;
    rig.display.observe([&](const ScreenBuffer& screen, std::chrono::nanoseconds) {
        congratulated = congratulated || rawCells(screen, 9, 6, 16) == "CONGRATULATIONS!";
    });
    EXPECT_EQ(rig.run(), 0);
    ASSERT_EQ(child.questions.size(), 3u);
    EXPECT_FALSE(congratulated);
    // The size and the optional are asserted first, since the lines below index the list and read
    // the time. The child notes escapeTime before typing the key, so the span measured includes
    // the typing.
    ASSERT_EQ(child.menuTimes.size(), 2u);
    ASSERT_TRUE(child.escapeTime);
    // No closing wait: the menu is back within a second of the Esc, with the title line.
    EXPECT_LT(child.menuTimes[1] - *child.escapeTime, std::chrono::seconds(1));
    EXPECT_EQ(child.titleRowAtMenu[1], row23(kTitleRow));
    EXPECT_EQ(rig.program.state.correctCount, 1);
    EXPECT_EQ(rig.program.state.incorrectCount, 1);
    EXPECT_EQ(rig.program.state.quitRequested, 0);
    const auto& missed = child.questions[1];
    EXPECT_EQ(readBytes(rig.folder / "Jenny.DAT"), numberText(static_cast<std::int16_t>(missed.first)) + "x" +
                                                       numberText(static_cast<std::int16_t>(missed.second)) + "=\r\n");
}

}  // namespace
}  // namespace figgleberry
