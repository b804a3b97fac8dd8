#pragma once

#include "console/console.h"

namespace figgleberry {

// The game's name in yellow on row 23, below the frame. The score line and the information
// screen write over it; their callers draw it again.
void drawTitleLine(Console& console);

}  // namespace figgleberry
