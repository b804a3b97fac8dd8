/*
 * Checks how problems are drawn and solved, from a raw random value to the right answer. A
 * RandomSource gives a fraction below one, operandFor scales and rounds it to an operand or a
 * division index, drawProblem stores the result in the fields of one side, and solveProblem sets
 * correctAnswer from the left fields. Division also needs shared GameState: buildDivisionTable
 * fills the facts, and setDivisionRange has to follow a change of highestNumber before the next
 * draw.
 */
#include "program/problems.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "quiz_child.h"
#include "support/scripted_rig.h"

namespace figgleberry {
namespace {

using testing::ScriptedRig;

// The facts stand in blocks of nine per divisor, quotients 1 to 9 within a block, so the index is
// (divisor - 1) * 9 + quotient - 1. For 25 / 5 that is 4 * 9 + 4 = 40. Most rows sit at the end of
// a block, where a slip of one changes the divisor.
TEST(DivisionTable, TellingRows) {
    GameState state;
    buildDivisionTable(state);
    const struct {
        int index;
        int dividend;
        int divisor;
        int quotient;
    } rows[] = {
        {0, 1, 1, 1},   {8, 9, 1, 9},   {9, 2, 2, 1},  {17, 18, 2, 9}, {18, 3, 3, 1},
        {40, 25, 5, 5}, {44, 45, 5, 9}, {72, 9, 9, 1}, {80, 81, 9, 9},
    };
    for (const auto& row : rows) {
        const DivisionFact& fact = state.divisionTable[static_cast<std::size_t>(row.index)];
        EXPECT_EQ(fact.dividend, row.dividend) << "row " << row.index;
        EXPECT_EQ(fact.divisor, row.divisor) << "row " << row.index;
        EXPECT_EQ(fact.dividend, row.quotient * fact.divisor) << "row " << row.index;
    }
}

// divisionRange is the last usable index, not a count: 9 * highest - 1. Highest 3 gives 26, the
// fact 27 / 3.
TEST(DivisionRange, FollowsTheHighestNumber) {
    const std::array<std::int16_t, 9> expected{8, 17, 26, 35, 44, 53, 62, 71, 80};
    GameState state;
    buildDivisionTable(state);
    for (std::int16_t highest = 1; highest <= 9; ++highest) {
        state.highestNumber = highest;
        setDivisionRange(state);
        EXPECT_EQ(state.divisionRange, expected[static_cast<std::size_t>(highest - 1)]);
        // Exactly the facts with a divisor up to the highest number lie in range.
        EXPECT_EQ(state.divisionTable[static_cast<std::size_t>(state.divisionRange)].divisor, highest);
        if (highest < 9) {
            EXPECT_EQ(state.divisionTable[static_cast<std::size_t>(state.divisionRange + 1)].divisor, highest + 1);
        }
    }
}

// operandFor(u, bound) rounds u * bound to the nearest whole number, and a tie goes to the even
// neighbour: 4.5 and 3.5 both give 4.
TEST(DrawOperand, RoundsTheExactProductHalvesToEven) {
    // The largest double below 1. Times 9 it still rounds to 9, so the bound can be drawn although
    // u stays under 1.
    const double justBelowOne = std::nextafter(1.0, 0.0);
    // 2^-53 is the step between doubles from 0.5 to 1, enough to move a product just off a half.
    // (0.75 - tiny) * 2 is 1.5 - 2^-52 and has to give 1, although 1.5 itself gives 2.
    const double tiny = 0x1p-53;
    const struct {
        double u;
        std::int16_t bound;
        std::int16_t expected;
    } cases[] = {
        {0.0, 9, 0},         {0.0, 0, 0},          {0.5, 9, 4},  // 4.5
        {0.5, 1, 0},                                             // 0.5
        {0.5, 25, 12},       {justBelowOne, 9, 9}, {justBelowOne, 1, 1}, {justBelowOne, 80, 80}, {justBelowOne, 25, 25},
        {0.25, 2, 0},         // 0.5
        {0.75, 2, 2},         // 1.5
        {0.625, 4, 2},        // 2.5
        {0.875, 4, 4},        // 3.5
        {0.25 + tiny, 2, 1},  // just above 0.5
        {0.75 - tiny, 2, 1},  // just below 1.5
        {0.5 - tiny, 9, 4},   // just below 4.5
        {0.5 + tiny, 9, 5},   // just above 4.5
        {15.0 / 16.0, 8, 8},  // 7.5
        {13.0 / 16.0, 8, 6},  // 6.5
    };
    for (const auto& c : cases) {
        EXPECT_EQ(operandFor(c.u, c.bound), c.expected) << "u = " << c.u << ", bound = " << c.bound;
    }
}

TEST(RandomSource, StaysBelowOneAndOnTheGridOfHalfUlps) {
    RandomSource random;
    random.seed(36000);
    for (int draw = 0; draw < 200'000; ++draw) {
        const double u = random.next();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        // Scaling by a power of two is exact here, so a fraction left over would mean that u is no
        // multiple of 2^-53.
        const double scaled = std::ldexp(u, 53);
        ASSERT_EQ(scaled, std::floor(scaled));
    }
}

TEST(RandomSource, TheSameSeedGivesTheSameValuesAndAnotherSeedOthers) {
    RandomSource first;
    RandomSource second;
    RandomSource other;
    first.seed(3600);
    second.seed(3600);
    other.seed(3601);
    int differences = 0;
    for (int draw = 0; draw < 100; ++draw) {
        const double u = first.next();
        EXPECT_EQ(u, second.next());
        differences += u != other.next() ? 1 : 0;
    }
    // Different streams may agree by chance, so up to four equal values in 100 are let through.
    EXPECT_GT(differences, 95);
}

// Two children who start the game a quarter of a second apart, in the same second, get other problems.
TEST(RandomSource, GamesStartedAQuarterSecondApartAskOtherProblems) {
    // Plays multiplication up to the fourth question and returns the operands read off the screen.
    // The child records a question before pressing Esc, so the abandoned fourth one is included.
    const auto firstProblems = [](int startHundredths) {
        CalendarTime start = testing::kScriptStart;
        start.hundredths = startHundredths;
        ScriptedRig rig(start);
        testing::QuizChild child(rig);
        child.menuLetters = {"M"};
        child.escapeAtQuestion = 4;
        rig.run();
        std::vector<std::pair<int, int>> problems;
        for (const auto& seen : child.questions) {
            problems.emplace_back(seen.first, seen.second);
        }
        return problems;
    };
    const auto early = firstProblems(0);
    EXPECT_EQ(early.size(), 4u);
    EXPECT_NE(early, firstProblems(25));
}

// A rig with the division table built and a fixed seed, so the samples repeat from run to run.
// Tests that draw problems set highestNumber themselves, and divisionRange too where they draw
// divisions.
class ProblemSample : public ::testing::Test {
protected:
    void SetUp() override {
        buildDivisionTable(state);
        seedRandomSource(rig.program, 45'296.25f);
    }
    ScriptedRig rig;
    // Has to stay below rig: members are initialised in order of declaration, and this reference
    // binds to a part of rig.
    GameState& state = rig.program.state;
};

// The highest number limits the first operand in addition, the second in subtraction and the
// divisor in division. With 3 the extremes are 3 + 9, 9 - 3 and 27 / 3.
TEST_F(ProblemSample, EveryOperationStaysInItsBounds) {
    for (std::int16_t highest = 1; highest <= 9; ++highest) {
        state.highestNumber = highest;
        setDivisionRange(state);
        for (int draw = 0; draw < 2000; ++draw) {
            for (const ProblemSide side : {ProblemSide::Left, ProblemSide::Right}) {
                // The sides keep their problems in separate fields, so the checks must read the
                // side just drawn.
                const bool left = side == ProblemSide::Left;
                drawProblem(rig.program, Operation::Addition, side);
                const int addFirst = left ? state.firstOperand : state.rightFirstOperand;
                const int addSecond = left ? state.secondOperand : state.rightSecondOperand;
                ASSERT_TRUE(addFirst >= 0 && addFirst <= highest) << addFirst;
                ASSERT_TRUE(addSecond >= 0 && addSecond <= 9) << addSecond;

                drawProblem(rig.program, Operation::Subtraction, side);
                const int subFirst = left ? state.firstOperand : state.rightFirstOperand;
                const int subSecond = left ? state.secondOperand : state.rightSecondOperand;
                ASSERT_TRUE(subFirst >= 0 && subFirst <= 9) << subFirst;
                ASSERT_TRUE(subSecond >= 0 && subSecond <= highest) << subSecond;
                ASSERT_LE(subSecond, subFirst);

                drawProblem(rig.program, Operation::Division, side);
                const int index = left ? state.divisionIndex : state.rightDivisionIndex;
                ASSERT_TRUE(index >= 0 && index <= state.divisionRange) << index;
                ASSERT_LE(state.divisionTable[static_cast<std::size_t>(index)].divisor, highest);
            }
            drawProblem(rig.program, Operation::Multiplication, ProblemSide::Left);
            solveProblem(state, Operation::Multiplication);
            ASSERT_EQ(state.correctAnswer, state.firstOperand * state.secondOperand);
            ASSERT_LE(state.correctAnswer, 81);
        }
    }
}

// Rounding gives an inner value a whole unit of the scaled range and an end half of one: 1 takes
// 0.5 to 1.5, 0 just 0 to 0.5. That makes 20,000 expected draws for an inner value and 10,000 for
// an end, with 1,000 of leeway.
TEST_F(ProblemSample, EndValuesComeHalfAsOften) {
    // 9 x highest 9: 0 and 9 each expected 1/18 of the time, 1 to 8 each 1/9.
    constexpr int kDraws = 180'000;
    std::array<int, 10> counts{};
    for (int draw = 0; draw < kDraws; ++draw) {
        ++counts[static_cast<std::size_t>(drawOperand(rig.program, 9))];
    }
    const double inner = kDraws / 9.0;
    for (int value = 1; value <= 8; ++value) {
        EXPECT_NEAR(counts[static_cast<std::size_t>(value)], inner, inner * 0.05) << value;
    }
    EXPECT_NEAR(counts[0], inner / 2, inner * 0.05);
    EXPECT_NEAR(counts[9], inner / 2, inner * 0.05);
}

// The index is drawn like an operand with bound 80, so facts 0 and 80 get half a unit. An inner
// fact is expected 160,000 / 80 = 2,000 times, an end 1,000 times, give or take 300.
TEST_F(ProblemSample, DivisionEndFactsComeHalfAsOften) {
    state.highestNumber = 9;
    setDivisionRange(state);
    constexpr int kDraws = 160'000;
    std::array<int, 81> counts{};
    for (int draw = 0; draw < kDraws; ++draw) {
        drawProblem(rig.program, Operation::Division, ProblemSide::Left);
        ++counts[static_cast<std::size_t>(state.divisionIndex)];
    }
    const double inner = kDraws / 80.0;
    EXPECT_NEAR(counts[0], inner / 2, inner * 0.15);
    EXPECT_NEAR(counts[80], inner / 2, inner * 0.15);
    EXPECT_NEAR(counts[40], inner, inner * 0.15);
}

TEST_F(ProblemSample, SubtractionKeepsAZeroFirstOperandOnlyWithZero) {
    state.highestNumber = 9;
    int zeroFirst = 0;
    for (int draw = 0; draw < 20'000; ++draw) {
        drawProblem(rig.program, Operation::Subtraction, ProblemSide::Left);
        solveProblem(state, Operation::Subtraction);
        ASSERT_GE(state.correctAnswer, 0);
        if (state.firstOperand == 0) {
            ++zeroFirst;
            ASSERT_EQ(state.secondOperand, 0);
        }
    }
    // A try gives 0 and 0 with a chance of 1/18 * 1/18 = 1/324, so 20,000 problems should hold
    // more than 60 of them. None would mean the pair is being rejected.
    EXPECT_GT(zeroFirst, 0);
}

// The replay must use up as many values as drawProblem does. One draw too many or too few shifts
// the stream and upsets the later rounds, so the number of draws is checked along with their
// order.
TEST(DrawProblem, DrawsInTheStatedOrder) {
    // The same seed replayed by hand: addition takes (highest, 9), subtraction (9, highest) and
    // retries as a pair, division one draw over the range.
    ScriptedRig rig;
    GameState& state = rig.program.state;
    buildDivisionTable(state);
    state.highestNumber = 3;
    setDivisionRange(state);
    RandomSource replay;
    rig.program.random.seed(77);
    replay.seed(77);
    for (int round = 0; round < 200; ++round) {
        drawProblem(rig.program, Operation::Addition, ProblemSide::Left);
        EXPECT_EQ(state.firstOperand, operandFor(replay.next(), 3));
        EXPECT_EQ(state.secondOperand, operandFor(replay.next(), 9));

        drawProblem(rig.program, Operation::Subtraction, ProblemSide::Right);
        std::int16_t first = 0;
        std::int16_t second = 0;
        // A miss draws both operands again. Keeping the first or swapping the two would use the
        // stream differently.
        do {
            first = operandFor(replay.next(), 9);
            second = operandFor(replay.next(), 3);
        } while (second > first);
        EXPECT_EQ(state.rightFirstOperand, first);
        EXPECT_EQ(state.rightSecondOperand, second);

        drawProblem(rig.program, Operation::Division, ProblemSide::Left);
        EXPECT_EQ(state.divisionIndex, operandFor(replay.next(), 26));
    }
}

// Division ignores the operands and gives the quotient of the fact at divisionIndex, so its rows
// leave them at 0. Index 59 is 6 * 9 + 5, the sixth fact of divisor 7.
TEST(SolveProblem, EachOperation) {
    GameState state;
    buildDivisionTable(state);
    const struct {
        Operation operation;
        std::int16_t first;
        std::int16_t second;
        std::int16_t index;
        std::int16_t answer;
    } cases[] = {
        {Operation::Addition, 9, 9, 0, 18},       {Operation::Addition, 0, 7, 0, 7},
        {Operation::Subtraction, 5, 5, 0, 0},     {Operation::Subtraction, 9, 4, 0, 5},
        {Operation::Multiplication, 9, 9, 0, 81}, {Operation::Multiplication, 0, 6, 0, 0},
        {Operation::Division, 0, 0, 80, 9},       {Operation::Division, 0, 0, 0, 1},
        {Operation::Division, 0, 0, 59, 6},  // 42 / 7
    };
    for (const auto& c : cases) {
        state.firstOperand = c.first;
        state.secondOperand = c.second;
        state.divisionIndex = c.index;
        solveProblem(state, c.operation);
        EXPECT_EQ(state.correctAnswer, c.answer);
    }
}

// Small and capital letters both occur here. The glyphs differ for division alone: the screen gets
// the code page 437 sign, the file a plain slash.
TEST(Operation, LettersAndGlyphs) {
    const struct {
        char letter;
        Operation operation;
        const char* screen;
        const char* file;
    } cases[] = {
        {'a', Operation::Addition, "+", "+"},
        {'S', Operation::Subtraction, "-", "-"},
        {'m', Operation::Multiplication, "x", "x"},
        {'D', Operation::Division, "\xF6", "/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(operationForLetter(c.letter), c.operation) << c.letter;
        EXPECT_EQ(screenGlyph(c.operation), c.screen);
        EXPECT_EQ(fileGlyph(c.operation), c.file);
    }
    EXPECT_EQ(operationForLetter('E'), std::nullopt);
    EXPECT_EQ(operationForLetter('x'), std::nullopt);
}

}  // namespace
}  // namespace figgleberry
