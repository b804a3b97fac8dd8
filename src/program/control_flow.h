#pragma once

#include <string>

namespace figgleberry {

// The program's non-local exits, each caught at exactly one place.

// Unwinds to the start-up loop, which runs the start-up sequence again (Change User, and the
// restart after a write-protected disk). GameState has been reset before it is thrown.
struct RestartRequested {};

// Unwinds to the start-up loop, which leaves the program (Esc in a name or menu field). The
// loop sits above the fields, so the field asks for the exit rather than calling it.
struct LeaveRequested {};

// Unwinds to main, which restores the terminal and ends the process with `status`. A non-empty
// `message` is written to standard error once the terminal is back.
struct ProgramExit {
    int status = 0;
    std::string message;
};

}  // namespace figgleberry
