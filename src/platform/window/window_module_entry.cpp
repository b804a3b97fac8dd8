#include "platform/window/window_module_entry.h"

#include <utility>

#include "platform/window/desktop_window.h"

[[gnu::visibility("default")]] figgleberry::WindowFrontend* figgleberry_open_window(figgleberry::Cp437Font* font) {
    return new figgleberry::DesktopWindow(std::move(*font));
}
