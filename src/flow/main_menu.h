#pragma once

#include "program/program.h"

namespace figgleberry {

void drawMainMenu(Program& program);

// Shows the menu, reads a letter and runs its activity, over and over; it is left only by the
// exits of Change User and of Esc.
[[noreturn]] void mainMenuLoop(Program& program);

}  // namespace figgleberry
