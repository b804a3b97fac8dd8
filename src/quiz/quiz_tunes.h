#pragma once

#include "program/program.h"

namespace figgleberry {

// The scale of octave 4 in the foreground, then the high C in the background: a right answer
// and the end of a quiz.
void playWinningTune(Program& program);

}  // namespace figgleberry
