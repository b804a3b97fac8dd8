#pragma once

#include <memory>

#include "platform/clock.h"
#include "platform/tone_output.h"

namespace figgleberry {

// The sound device if the machine has one, else the silent player with the same timing.
std::unique_ptr<ToneOutput> openToneOutput(Clock& clock);

}  // namespace figgleberry
