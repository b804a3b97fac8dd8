#pragma once

#include <span>

#include "board/cp437_row.h"
#include "console/console.h"

namespace figgleberry {

// The same text printed at the same column on each row from firstRow to lastRow: the frame's
// block rows, the erasers' blanks.
struct Stripe {
    int firstRow;
    int lastRow;
    int column;
    int foreground;
    int background;
    Cp437Row text;
};

void drawStripes(Console& console, std::span<const Stripe> stripes);

}  // namespace figgleberry
