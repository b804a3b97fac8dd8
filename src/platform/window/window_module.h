#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/glyphs/cp437_font.h"
#include "platform/window/window_frontend.h"

namespace figgleberry {

// Opens the desktop window through the window module at `module`, which holds SDL's video
// subsystem, so that a game in a terminal never maps SDL or the display libraries under it. The
// module stays loaded for the process's life. Throws WindowError when the module cannot be loaded
// or the window cannot be opened.
std::unique_ptr<WindowFrontend> openWindow(const std::filesystem::path& module, Cp437Font font);

// Shows `message` on the desktop in a window of its own through the window module at `module`,
// and returns once it is closed; nothing happens where the module or a desktop is missing.
void showMessageOnDesktop(const std::filesystem::path& module, const std::string& message);

}  // namespace figgleberry
