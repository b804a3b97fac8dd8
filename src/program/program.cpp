/*
 * Builds the services over the given devices, the console first because printer and speaker use
 * it, and resets them for a restart.
 */
#include "program/program.h"

namespace figgleberry {

Program::Program(const Devices& devices)
    : console(devices.display, devices.keyboard, devices.clock),
      printer(devices.printer, console),
      speaker(console, devices.tones),
      files(devices.folder, devices.clock) {}

void Program::closeAllChannels() {
    files.closeAll();
    printer.close();
}

void resetProgramState(Program& program) {
    program.console.setColor(7, 0);
    // This clears the division table as well, so it has to be built again afterwards.
    program.state = GameState{};
    program.speaker.reset();
    program.closeAllChannels();
}

}  // namespace figgleberry
