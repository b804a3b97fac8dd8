#pragma once

#include "platform/printer_port.h"

// The printing module's one entry point, looked up by name once the game has loaded the module:
// a new port to the print scheduler, owned by the caller. The module is built with the game by
// the same compiler, so a C++ object may cross; the module stays loaded for the process's life.
extern "C" figgleberry::PrinterPort* figgleberry_new_spooler_port();

namespace figgleberry {

inline constexpr const char* kSpoolerPortEntry = "figgleberry_new_spooler_port";

}  // namespace figgleberry
