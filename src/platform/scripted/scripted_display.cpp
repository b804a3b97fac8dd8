/*
 * Stores a copy of each presented screen and passes that copy, with the virtual time, to the
 * observer if one is set. The two row functions are independent of the display and turn any
 * screen's row into text for comparison.
 */
#include "platform/scripted/scripted_display.h"

#include "platform/cp437.h"

namespace figgleberry {

ScriptedDisplay::ScriptedDisplay(VirtualClock& clock) : clock_(clock) {}

void ScriptedDisplay::present(const ScreenBuffer& screen) {
    shown_ = screen;
    if (observer_) {
        observer_(shown_, clock_.now());
    }
}

std::string glyphRow(const ScreenBuffer& screen, int row) {
    std::string line;
    for (int column = 1; column <= screen.width; ++column) {
        appendUtf8(line, kCp437ToUnicode[screen.at(row, column).glyph]);
    }
    return line;
}

std::string colourRow(const ScreenBuffer& screen, int row, const std::vector<ColourKey>& legend) {
    std::string line;
    for (int column = 1; column <= screen.width; ++column) {
        char symbol = '?';
        // The first matching entry wins. Foreground 20 on background 1 packs to 0x94, so it
        // matches only blinking cells.
        for (const auto& key : legend) {
            if (attributeOf(key.foreground, key.background) == screen.at(row, column).attribute) {
                symbol = key.symbol;
                break;
            }
        }
        line += symbol;
    }
    return line;
}

}  // namespace figgleberry
