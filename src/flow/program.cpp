#include "flow/program.h"

namespace figgleberry {

Program::Program(const Devices& devices)
    : console(devices.display, devices.keyboard, devices.clock), files(devices.folder) {}

void Program::closeAllChannels() {
    files.closeAll();
}

}  // namespace figgleberry
