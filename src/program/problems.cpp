/*
 * Draws practice problems into the Left or Right fields of GameState, tells which operands to show
 * and works out the answer. Division draws only an index into the table of facts, so before such a
 * problem highestNumber must be set, then setDivisionRange called, and buildDivisionTable must
 * have filled the table. The other operations draw their two operands directly.
 */
#include "program/problems.h"

#include <cmath>
#include <cstdint>

#include "console/device_error.h"

namespace figgleberry {
namespace {

constexpr int kUnitBits = 53;

// k x bound needs up to 68 bits.
__extension__ using WideProduct = unsigned __int128;

// This and the next two return references into `state`, so that drawProblem can assign to either
// side with the same code.
std::int16_t& firstOf(GameState& state, ProblemSide side) {
    return side == ProblemSide::Left ? state.firstOperand : state.rightFirstOperand;
}
std::int16_t& secondOf(GameState& state, ProblemSide side) {
    return side == ProblemSide::Left ? state.secondOperand : state.rightSecondOperand;
}
std::int16_t& indexOf(GameState& state, ProblemSide side) {
    return side == ProblemSide::Left ? state.divisionIndex : state.rightDivisionIndex;
}

}  // namespace

void buildDivisionTable(GameState& state) {
    for (std::size_t index = 0; index < state.divisionTable.size(); ++index) {
        // Index 23, for example, gives divisor 3 and quotient 6, so the fact is 18 / 3.
        const auto divisor = static_cast<std::int16_t>(index / 9 + 1);
        const auto quotient = static_cast<std::int16_t>(index % 9 + 1);
        state.divisionTable[index] = DivisionFact{static_cast<std::int16_t>(quotient * divisor), divisor};
    }
}

void setDivisionRange(GameState& state) {
    state.divisionRange = divisionRangeFor(state.highestNumber);
}

void seedRandomSource(Program& program, float secondsSinceMidnight) {
    // Hundredths, so that two starts within the same second still differ.
    program.random.seed(static_cast<std::uint64_t>(std::llround(static_cast<double>(secondsSinceMidnight) * 100.0)));
}

double nextRandom(Program& program) {
    return program.random.next();
}

std::int16_t operandFor(double u, std::int16_t bound) {
    // The range test is negated as a whole so that a NaN, which fails every comparison, is refused
    // too.
    if (bound < 0 || !(u >= 0.0 && u < 1.0)) {
        throw DeviceError(ErrorNumber::IllegalFunctionCall, "drawOperand");
    }
    // u is k / 2^53 with an integer k, recovered exactly by scaling with a power of two.
    const auto k = static_cast<std::uint64_t>(std::ldexp(u, kUnitBits));
    const WideProduct product = static_cast<WideProduct>(k) * static_cast<WideProduct>(bound);
    auto whole = static_cast<std::uint64_t>(product >> kUnitBits);
    const WideProduct fraction = product & ((WideProduct{1} << kUnitBits) - 1);
    const WideProduct half = WideProduct{1} << (kUnitBits - 1);
    // `whole` is the integer part of the product and `fraction` the rest in units of 2^-53. For u
    // = 0.5 and bound 7 the product is 3.5: the fraction equals half and 3 is odd, so the result
    // is 4. With bound 5 it is 2.5 and stays at the even 2. As u is below 1, `whole` is below any
    // bound above 0 before this step, so the result cannot pass the bound.
    if (fraction > half || (fraction == half && whole % 2 == 1)) {
        ++whole;
    }
    return static_cast<std::int16_t>(whole);
}

std::int16_t drawOperand(Program& program, std::int16_t bound) {
    return operandFor(nextRandom(program), bound);
}

void drawProblem(Program& program, Operation operation, ProblemSide side) {
    GameState& state = program.state;
    constexpr std::int16_t kFixedBound = 9;
    switch (operation) {
        case Operation::Addition:
        case Operation::Multiplication:
            firstOf(state, side) = drawOperand(program, state.highestNumber);
            secondOf(state, side) = drawOperand(program, kFixedBound);
            break;
        case Operation::Subtraction:
            // Bounds swapped against addition, and the pair drawn again until the result is not negative.
            do {
                // Both numbers are drawn afresh rather than swapped, so the first stays within 0
                // to 9 and the second within 0 to highestNumber: 3 and 7 are thrown away, not
                // turned into 7 - 3.
                firstOf(state, side) = drawOperand(program, kFixedBound);
                secondOf(state, side) = drawOperand(program, state.highestNumber);
            } while (secondOf(state, side) > firstOf(state, side));
            break;
        // The operand fields keep their old values here, which is why shownOperands goes to the
        // table for division. A highestNumber of 4 gives the range 35, the last index with divisor
        // 4; a highestNumber of 0 gives -1, which operandFor refuses by throwing.
        case Operation::Division: indexOf(state, side) = drawOperand(program, state.divisionRange); break;
    }
}

ShownOperands shownOperands(const GameState& state, Operation operation, ProblemSide side) {
    const bool left = side == ProblemSide::Left;
    if (operation == Operation::Division) {
        const std::int16_t index = left ? state.divisionIndex : state.rightDivisionIndex;
        const DivisionFact& fact = state.divisionTable[static_cast<std::size_t>(index)];
        return {fact.dividend, fact.divisor};
    }
    return left ? ShownOperands{state.firstOperand, state.secondOperand}
                : ShownOperands{state.rightFirstOperand, state.rightSecondOperand};
}

void solveProblem(GameState& state, Operation operation) {
    const int first = state.firstOperand;
    const int second = state.secondOperand;
    int answer = 0;
    switch (operation) {
        case Operation::Addition: answer = first + second; break;
        case Operation::Subtraction: answer = first - second; break;
        case Operation::Multiplication: answer = first * second; break;
        case Operation::Division: {
            const DivisionFact& fact = state.divisionTable[static_cast<std::size_t>(state.divisionIndex)];
            // The division leaves no remainder, since each dividend was built as quotient times
            // divisor.
            answer = fact.dividend / fact.divisor;
            break;
        }
    }
    state.correctAnswer = static_cast<std::int16_t>(answer);
}

}  // namespace figgleberry
