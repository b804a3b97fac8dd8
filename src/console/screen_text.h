#pragma once

#include <span>
#include <string_view>

#include "console/console.h"

namespace figgleberry {

// One row of a screen table: where the cursor goes, the colour, and the text printed with a
// line end. Every fixed screen of the game is an array of these, drawn in order.
struct ScreenText {
    int row;
    int column;
    int foreground;
    int background;
    std::string_view text;
};

void drawScreenTexts(Console& console, std::span<const ScreenText> texts);

}  // namespace figgleberry
