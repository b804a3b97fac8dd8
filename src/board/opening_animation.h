#pragma once

#include "program/program.h"

namespace figgleberry {

// The start-up's fanfare: a rising tune, then Nimbo grimaces, blinks, glances and laughs while a
// second tune sounds in the background. Keys typed meanwhile wait for the name field.
void playOpeningAnimation(Program& program);

}  // namespace figgleberry
