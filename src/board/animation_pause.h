#pragma once

#include "console/console.h"

namespace figgleberry {

// Waits 0.2 seconds by the time of day, also across midnight. Typed keys stay where they are.
void animationPause(Console& console);

}  // namespace figgleberry
