#include "platform/sdl/sdl_settings.h"

#include <SDL.h>

namespace figgleberry {
namespace {

void discardLog(void*, int, SDL_LogPriority, const char*) {}

}  // namespace

void applySdlSettings() {
    SDL_LogSetOutputFunction(discardLog, nullptr);
    // The terminal and the window own the signals; SDL must not take SIGINT or SIGTERM from them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Figgleberry");
}

}  // namespace figgleberry
