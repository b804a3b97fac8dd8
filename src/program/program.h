#pragma once

#include "console/console.h"
#include "console/devices.h"
#include "console/file_channel.h"
#include "console/printer_channel.h"
#include "console/speaker.h"
#include "program/game_origin.h"
#include "program/game_state.h"
#include "program/random_source.h"

namespace figgleberry {

// Whether the error handler takes device errors: Off before it is installed and after it has
// given up on an error, Running while it handles one (an error then stops the program).
enum class ErrorHandling { Off, Installed, Running };

// Owns the game's state and the services it works through. There is no global: every test
// builds a fresh one over its own backends.
struct Program {
    explicit Program(const Devices& devices);

    Console console;
    PrinterChannel printer;
    Speaker speaker;
    GameState state;
    RandomSource random;
    FileChannel files;
    ErrorHandling errorHandling = ErrorHandling::Off;
    GameOrigin origin;  // told by main, for the information screen's help

    // Every channel the program holds is closed here and only here: the end of the program,
    // the stop after an error and every restart come through this one place.
    void closeAllChannels();
};

// What Change User and the write-protected restart share: colours 7 on 0, every GameState field
// back to 0 or empty, sound stopped, every channel closed.
void resetProgramState(Program& program);

}  // namespace figgleberry
