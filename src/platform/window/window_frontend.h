#pragma once

#include <stdexcept>

#include "platform/display.h"
#include "platform/keyboard.h"

namespace figgleberry {

// The text screen in a desktop window and that window's keyboard, as the window module hands them
// to the game.
class WindowFrontend : public Display, public Keyboard {};

// The window could not be opened (no desktop to open it on, no window module, or SDL failed); the
// message says why.
struct WindowError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace figgleberry
