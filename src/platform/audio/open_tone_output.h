#pragma once

#include <filesystem>
#include <memory>

#include "platform/clock.h"
#include "platform/tone_output.h"

namespace figgleberry {

// The machine's sound device, opened while there is sound through the sound module at
// `soundModule`, or the silent player with the same timing where there is none (or no module).
// Returns at once: the device is looked for in the background. Call it after the window, if any,
// is open.
std::unique_ptr<ToneOutput> openToneOutput(Clock& clock, const std::filesystem::path& soundModule);

}  // namespace figgleberry
