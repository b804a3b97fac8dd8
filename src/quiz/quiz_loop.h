#pragma once

#include "program/operation.h"
#include "program/program.h"

namespace figgleberry {

// One quiz of 25 questions, or fewer when Esc stops it; the Board is clear and the title line
// back on row 23 when it returns.
void runQuiz(Program& program, Operation operation);

void showScoreHeader(Program& program);
// The Left problem on row 5, with room for the answer from column 14.
void showEquation(Program& program, Operation operation);
void showCongratulations(Program& program);

}  // namespace figgleberry
