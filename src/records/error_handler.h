#pragma once

#include "console/device_error.h"
#include "program/program.h"

namespace figgleberry {

// Where the code that caught a device error stands. Each handled error resumes at one fixed
// place; caught anywhere else, it stops the program like any other.
enum class ResumePoint {
    StartUpLoop,             // runProgram: nothing resumes here
    PrintMenu,               // the print-menu loop: printer errors 24, 25, 27
    AfterMissedProblemRead,  // the read of rightLine in the missed-problems printout: error 62
};

// Makes handleError take every device error raised from now on; called first in every start-up.
void installErrorHandler(Program& program);

// The one place that decides what a device error means. It returns only when the error resumes
// at `here`: after a printer error channel 2 is closed and the printer notice has been shown, so
// the print menu goes on with a clear board; after 62 rightLine is " " and the printout goes on.
// 70 shows the write-protected notice, resets everything and restarts (RestartRequested). Every
// other error, an error before the handler is installed and an error while it runs stop the
// program (ProgramExit).
void handleError(Program& program, const DeviceError& error, ResumePoint here);

// The end after an error nothing handles: its message on the screen, every channel closed, the
// speaker silent, one key, then ProgramExit with a non-zero status and the message.
[[noreturn]] void stopProgram(Program& program, const DeviceError& error);

}  // namespace figgleberry
