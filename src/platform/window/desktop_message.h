#pragma once

namespace figgleberry {

// Shows `message` in a small window of its own, for a game started from the desktop's menu that
// cannot start: nobody reads its standard error. Returns once the window is closed; false when
// there is no desktop to show it on.
bool showDesktopMessage(const char* message);

}  // namespace figgleberry
