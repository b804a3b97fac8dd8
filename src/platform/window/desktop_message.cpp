#include "platform/window/desktop_message.h"

#include <SDL.h>

#include <cstdlib>
#include <initializer_list>

#include "platform/window/quiet_standard_error.h"

namespace figgleberry {

bool showDesktopMessage(const char* message) {
    // The message is plain ASCII. In a UTF-8 locale SDL's box on X asks for a font set, and on an
    // X server without one (a bare Xvfb) it waits for ever; the game is ending anyway.
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        unsetenv(variable);
    }
    const QuietStandardError quiet;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Figgleberry cannot start", message, nullptr) == 0;
}

}  // namespace figgleberry
