#include "platform/audio/sound_module_entry.h"

#include "platform/audio/sdl_audio_stream.h"
#include "platform/sdl/sdl_settings.h"

[[gnu::visibility("default")]] figgleberry::AudioStream* figgleberry_start_sound() {
    // A window made SDL's settings on the program's thread; otherwise this thread is SDL's only user.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        figgleberry::applySdlSettings();
    }
    return figgleberry::SdlAudioStream::start().release();
}
