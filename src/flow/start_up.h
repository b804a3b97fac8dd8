#pragma once

#include "program/program.h"

namespace figgleberry {

// Greets the child and reads the first name into userName.
void greetUser(Program& program);

// The start-up sequence, then the main menu; left only through the program's exits.
[[noreturn]] void startUp(Program& program);

// Runs startUp again after every restart, until the program exits (ProgramExit).
[[noreturn]] void runProgram(Program& program);

}  // namespace figgleberry
