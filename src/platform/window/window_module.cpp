/*
 * Loads the window module, looks up one of its two entry points by name and calls it through a
 * pointer typed from the entry's own declaration.
 */
#include "platform/window/window_module.h"

#include "platform/system/shared_module.h"
#include "platform/window/window_module_entry.h"

namespace figgleberry {

std::unique_ptr<WindowFrontend> openWindow(const std::filesystem::path& module, Cp437Font font) {
    const SharedModule window(module, kWindowEntry, SharedModule::OnRelease::KeepLoaded);
    if (!window.loaded()) {
        throw WindowError("cannot open a window: the window needs its module " + window.failure());
    }
    // The entry moves out of the font it is pointed to; that is this function's own copy, so the
    // caller's font is left alone.
    return std::unique_ptr<WindowFrontend>(window.entry<decltype(figgleberry_open_window)>()(&font));
}

void showMessageOnDesktop(const std::filesystem::path& module, const std::string& message) {
    const SharedModule window(module, kMessageEntry, SharedModule::OnRelease::KeepLoaded);
    if (window.loaded()) {
        window.entry<decltype(figgleberry_show_message)>()(message.c_str());
    }
}

}  // namespace figgleberry
