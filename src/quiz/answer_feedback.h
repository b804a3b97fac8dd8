#pragma once

#include "program/operation.h"
#include "program/program.h"

namespace figgleberry {

// The rising tune, the count of right answers on the score line, the laughing face and a
// praise, held for a second.
void reactToRightAnswer(Program& program);

// The missed problem appended to the user file at once; then the count of wrong answers, "No",
// the grimace, a low tone and the correct equation, held for five seconds. Only then does a
// failure of the file raise its error.
void reactToWrongAnswer(Program& program, Operation operation);

}  // namespace figgleberry
