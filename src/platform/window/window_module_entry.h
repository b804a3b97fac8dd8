#pragma once

#include "platform/glyphs/cp437_font.h"
#include "platform/window/window_frontend.h"

// The window module's one entry point, looked up by name once the game has loaded the module: a
// new desktop window drawn with `font` (moved from), owned by the caller. Throws WindowError when
// the window cannot be opened. The module is built with the game by the same compiler, so C++
// objects and exceptions may cross.
extern "C" figgleberry::WindowFrontend* figgleberry_open_window(figgleberry::Cp437Font* font);
// The other: a message in a window of its own (see showDesktopMessage).
extern "C" bool figgleberry_show_message(const char* message);

namespace figgleberry {

inline constexpr const char* kWindowEntry = "figgleberry_open_window";
inline constexpr const char* kMessageEntry = "figgleberry_show_message";

}  // namespace figgleberry
