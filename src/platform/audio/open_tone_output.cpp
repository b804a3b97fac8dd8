#include "platform/audio/open_tone_output.h"

#include "platform/audio/on_demand_tone_player.h"
#include "platform/audio/sdl_audio_stream.h"

namespace figgleberry {

std::unique_ptr<ToneOutput> openToneOutput(Clock& clock) {
    SdlAudioStream::prepare();
    return std::make_unique<OnDemandTonePlayer>(clock, [] { return SdlAudioStream::start(); });
}

}  // namespace figgleberry
