#pragma once

#include "flow/program.h"

namespace figgleberry {

// The one way out: credits until a key, a cleared screen, everything closed and silenced, the
// console back to light grey on black in 80 columns, exit status 0.
[[noreturn]] void leaveProgram(Program& program);

// Change User: forgets everything of the current user and runs the start-up sequence again.
[[noreturn]] void changeUser(Program& program);

// What Change User and the write-protected restart share: colours 7 on 0, every GameState field
// back to 0 or empty, sound stopped, every channel closed.
void resetProgramState(Program& program);

}  // namespace figgleberry
