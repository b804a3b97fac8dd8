#pragma once

#include "program/program.h"

namespace figgleberry {

// The opening screen: "This quiz will have 25 questions." and the question for the highest
// number. highestNumber holds the digit typed, or quitRequested is 1 after Esc; the Board is clear.
void askHighestNumber(Program& program);

}  // namespace figgleberry
