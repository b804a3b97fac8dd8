#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/scripted/virtual_clock.h"

namespace figgleberry {

// Keeps what was last presented, and lets a test watch every presentation with its virtual time.
class ScriptedDisplay : public Display {
public:
    using Observer = std::function<void(const ScreenBuffer&, std::chrono::nanoseconds)>;

    explicit ScriptedDisplay(VirtualClock& clock);

    void present(const ScreenBuffer& screen) override;

    const ScreenBuffer& shown() const { return shown_; }
    void observe(Observer observer) { observer_ = std::move(observer); }

private:
    VirtualClock& clock_;
    ScreenBuffer shown_;
    Observer observer_;
};

// The readable dump of a screen: one UTF-8 line of glyphs per row, and per row one character per
// cell naming its attribute through a legend.
std::string glyphRow(const ScreenBuffer& screen, int row);

struct ColourKey {
    char symbol;
    int foreground;  // 0 to 31, 16 and up blinking
    int background;  // 0 to 7
};
// '?' marks a cell whose attribute the legend does not name.
std::string colourRow(const ScreenBuffer& screen, int row, const std::vector<ColourKey>& legend);

}  // namespace figgleberry
