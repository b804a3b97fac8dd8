#include "platform/audio/open_tone_output.h"

#include "platform/audio/sdl_tone_player.h"
#include "platform/audio/silent_tone_player.h"

namespace figgleberry {

std::unique_ptr<ToneOutput> openToneOutput(Clock& clock) {
    if (auto device = SdlTonePlayer::open(clock)) {
        return device;
    }
    return std::make_unique<SilentTonePlayer>(clock);
}

}  // namespace figgleberry
