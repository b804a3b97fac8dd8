#pragma once

#include "program/program.h"

namespace figgleberry {

// The one way out: credits until a key, a cleared screen, everything closed and silenced, the
// console back to light grey on black in 80 columns, exit status 0.
[[noreturn]] void leaveProgram(Program& program);

// Change User: forgets everything of the current user and runs the start-up sequence again.
[[noreturn]] void changeUser(Program& program);

}  // namespace figgleberry
