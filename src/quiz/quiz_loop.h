#pragma once

#include "flow/program.h"
#include "quiz/operation.h"

namespace figgleberry {

// One quiz of 25 questions, or fewer when Esc stops it; the Board is clear and the title line
// back on row 23 when it returns.
void runQuiz(Program& program, Operation operation);

// The opening screen: "This quiz will have 25 questions." and the question for the highest
// number. highestNumber holds the digit typed, or quitRequested is 1 after Esc; the Board is clear.
void askHighestNumber(Program& program);

void showScoreHeader(Program& program);
// The Left problem on row 5, with room for the answer from column 14.
void showEquation(Program& program, Operation operation);
void showCongratulations(Program& program);

}  // namespace figgleberry
