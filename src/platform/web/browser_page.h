#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/display.h"
#include "platform/glyphs/cp437_font.h"
#include "platform/glyphs/frame_renderer.h"
#include "platform/keyboard.h"

namespace figgleberry {

// The text screen on the page's canvas and the keyboard of the page. Each presented screen that
// differs from the last is drawn by the window's renderer, in both blink phases when something
// blinks; the page turns the phases itself, so blinking goes on in every wait. Waiting for a key
// suspends the program, so that the page idles instead of spinning.
class BrowserPage : public Display, public Keyboard {
public:
    explicit BrowserPage(Cp437Font font);

    void present(const ScreenBuffer& screen) override;
    std::optional<KeyPress> nextKey(std::optional<std::chrono::nanoseconds> timeout) override;
    void awaitKeys(AwaitedKeys keys) override;

private:
    std::optional<KeyPress> takeKey();

    Cp437Font font_;
    std::optional<ScreenBuffer> shown_;
    Frame frame_;
    std::vector<std::uint32_t> shownPixels_;
    std::vector<std::uint32_t> hiddenPixels_;
};

}  // namespace figgleberry
