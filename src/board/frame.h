#pragma once

#include "console/console.h"

namespace figgleberry {

// The scenery every screen sits in: the brown frame (rows 1 to 21), the green Board inside it
// (rows 2 to 19, columns 2 to 39) and the Board's tray row 19 with "<Esc> to Exit", three white
// bars and a blue block. Nothing writes on the tray row afterwards.
void drawFrame(Console& console);

}  // namespace figgleberry
