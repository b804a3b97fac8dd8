/*
 * The module's side of the lookup by name: each C-named entry forwards to the C++ window code, and
 * default visibility keeps the name exported.
 */
#include "platform/window/window_module_entry.h"

#include <utility>

#include "platform/window/desktop_message.h"
#include "platform/window/desktop_window.h"

[[gnu::visibility("default")]] figgleberry::WindowFrontend* figgleberry_open_window(figgleberry::Cp437Font* font) {
    return new figgleberry::DesktopWindow(std::move(*font));
}

[[gnu::visibility("default")]] bool figgleberry_show_message(const char* message) {
    return figgleberry::showDesktopMessage(message);
}
