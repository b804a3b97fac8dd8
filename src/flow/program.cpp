/*
 * Binds the program's parts to the given devices; the speaker also takes the console, through
 * which it waits for music.
 */
#include "flow/program.h"

namespace figgleberry {

Program::Program(const Devices& devices)
    : console(devices.display, devices.keyboard, devices.clock),
      printer(devices.printer),
      speaker(console, devices.tones),
      files(devices.folder, devices.clock) {}

void Program::closeAllChannels() {
    files.closeAll();
    printer.close();
}

}  // namespace figgleberry
