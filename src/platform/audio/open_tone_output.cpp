/*
 * Builds the on-demand player around a device finder that holds its own copy of the module path,
 * because the player runs the finder on another thread after this call has returned.
 */
#include "platform/audio/open_tone_output.h"

#include "platform/audio/module_audio_stream.h"
#include "platform/audio/on_demand_tone_player.h"

namespace figgleberry {

std::unique_ptr<ToneOutput> openToneOutput(Clock& clock, const std::filesystem::path& soundModule) {
    return std::make_unique<OnDemandTonePlayer>(clock, [soundModule] { return ModuleAudioStream::find(soundModule); });
}

}  // namespace figgleberry
