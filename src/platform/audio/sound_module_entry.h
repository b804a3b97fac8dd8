#pragma once

#include "platform/audio/audio_stream.h"

// The sound module's one entry point, looked up by name once the game has loaded the module: the
// machine's sound device with SDL's audio layer started, owned by the caller, or nullptr if no
// driver works. The module is built with the game by the same compiler, so a C++ object may cross.
extern "C" figgleberry::AudioStream* figgleberry_start_sound();

namespace figgleberry {

inline constexpr const char* kSoundEntry = "figgleberry_start_sound";

}  // namespace figgleberry
