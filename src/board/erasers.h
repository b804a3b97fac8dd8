#pragma once

#include "console/console.h"

namespace figgleberry {

// Blanks the Board's text area, rows 2 to 18, in white on green; the tray row stays. The colour
// stays 15 on 2 afterwards.
void clearBoard(Console& console);

// Blanks the face area, rows 4 to 18 of columns 20 to 38, so a face goes together with the
// message printed below it.
void clearFaceArea(Console& console);

}  // namespace figgleberry
