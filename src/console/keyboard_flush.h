#pragma once

#include "console/console.h"

namespace figgleberry {

// Throws away every key typed ahead.
void flushKeyboard(Console& console);

}  // namespace figgleberry
