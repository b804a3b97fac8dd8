#pragma once

#include <memory>

#include "platform/clock.h"
#include "platform/tone_output.h"

namespace figgleberry {

// The sound device if the machine has one that opens within a second, else the silent player with
// the same timing. `clock` must outlive the program: a device that opens too late is closed again
// on a thread of its own.
std::unique_ptr<ToneOutput> openToneOutput(Clock& clock);

}  // namespace figgleberry
