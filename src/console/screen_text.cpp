/*
 * Draws a table of texts in array order, setting colour and cursor anew for each row, so no row
 * depends on what was printed before it.
 */
#include "console/screen_text.h"

namespace figgleberry {

void drawScreenTexts(Console& console, std::span<const ScreenText> texts) {
    for (const auto& item : texts) {
        console.setColor(item.foreground, item.background);
        console.locate(item.row, item.column);
        console.printLine(item.text);
    }
}

}  // namespace figgleberry
