#pragma once

#include "platform/system/system_clock.h"

namespace figgleberry {

// The machine's clocks as in the native game, but a wait suspends the program and gives the
// page back to the browser until it is over (the standard library's sleep spins in a browser).
class WebClock : public SystemClock {
public:
    void sleepFor(std::chrono::nanoseconds duration) override;
};

}  // namespace figgleberry
