#pragma once

#include <cstdint>

#include "program/operation.h"
#include "program/program.h"

namespace figgleberry {

// Fills divisionTable: entry k holds the divisor k div 9 + 1 and the quotient k mod 9 + 1.
void buildDivisionTable(GameState& state);

// The highest division-table index whose divisor is at most highestNumber (1 to 9).
constexpr std::int16_t divisionRangeFor(std::int16_t highestNumber) {
    return static_cast<std::int16_t>(9 * highestNumber - 1);
}
void setDivisionRange(GameState& state);

// Seeds the random source from the time of day, in seconds since midnight.
void seedRandomSource(Program& program, float secondsSinceMidnight);
double nextRandom(Program& program);

// u x bound rounded to the nearest integer, halves to even, for a u that nextRandom gave. The
// product is formed in integers, so 4.5 is exactly 4.5 and gives 4. 0 and bound therefore come
// half as often as each value between them.
std::int16_t operandFor(double u, std::int16_t bound);
// operandFor a fresh value of the random source.
std::int16_t drawOperand(Program& program, std::int16_t bound);

// Draws one problem into the fields of `side`; it does not compute the answer.
void drawProblem(Program& program, Operation operation, ProblemSide side);
// The operands of a problem as the child sees them: for division the dividend and the
// divisor of the fact at the side's division index.
struct ShownOperands {
    std::int16_t first;
    std::int16_t second;
};
ShownOperands shownOperands(const GameState& state, Operation operation, ProblemSide side = ProblemSide::Left);

// Sets correctAnswer from the Left problem.
void solveProblem(GameState& state, Operation operation);

}  // namespace figgleberry
