#include "platform/web/browser_page.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <string>

#include "platform/cp437.h"
#include "platform/web/canvas_pixels.h"
#include "platform/web/dom_keys.h"
#include "platform/web/page_bridge.h"
#include "platform/web/page_placement.h"

namespace figgleberry {
namespace {

bool sameScreen(const ScreenBuffer& a, const ScreenBuffer& b) {
    return a.width == b.width && a.cells == b.cells;
}

// The rows of glyphs as UTF-8 lines, for screen readers.
std::string textOf(const ScreenBuffer& screen) {
    std::string text;
    for (const auto& row : screen.cells) {
        std::string glyphs;
        for (int column = 0; column < screen.width; ++column) {
            glyphs += static_cast<char>(row[static_cast<std::size_t>(column)].glyph);
        }
        text += cp437ToUtf8(glyphs);
        text += '\n';
    }
    return text;
}

}  // namespace

BrowserPage::BrowserPage(Cp437Font font) : font_(std::move(font)) {}

void BrowserPage::present(const ScreenBuffer& screen) {
    if (shown_ && sameScreen(*shown_, screen)) {
        return;
    }
    shown_ = screen;
    renderScreen(screen, font_, BlinkPhase::Shown, frame_);
    toCanvasPixels(frame_, shownPixels_);
    const bool blinking = anyCellBlinks(screen);
    if (blinking) {
        renderChanges(screen, screen, font_, BlinkPhase::Hidden, true, frame_);
        toCanvasPixels(frame_, hiddenPixels_);
    }
    figgleberry_show_frame(shownPixels_.data(), blinking ? hiddenPixels_.data() : nullptr, kFrameWidth, kFrameHeight);
    figgleberry_show_text(textOf(screen).c_str());
}

std::optional<KeyPress> BrowserPage::takeKey() {
    std::array<char, 64> key{};
    const int modifiers = figgleberry_take_key(key.data(), static_cast<int>(key.size()));
    if (modifiers < 0) {
        return std::nullopt;
    }
    return KeyPress{entryOfDomKey(key.data(), DomModifiers{(modifiers & 1) != 0, (modifiers & 2) != 0})};
}

void BrowserPage::awaitKeys(AwaitedKeys keys) {
    figgleberry_await_keys(static_cast<int>(keys));
}

std::optional<KeyPress> BrowserPage::nextKey(std::optional<std::chrono::nanoseconds> timeout) {
    if (timeout && *timeout <= std::chrono::nanoseconds::zero()) {
        return figgleberry_key_waiting() != 0 ? takeKey() : std::nullopt;
    }
    int milliseconds = -1;
    if (timeout) {
        // Rounded up, so that a wait never ends early and spins; a day is as good as forever.
        const auto rounded = std::chrono::ceil<std::chrono::milliseconds>(*timeout).count();
        milliseconds = static_cast<int>(std::min<long long>(rounded, 86'400'000));
    }
    return figgleberry_wait_key(milliseconds) != 0 ? takeKey() : std::nullopt;
}

}  // namespace figgleberry

// For the page, when its size changes: where the frame goes on a canvas of `width` x `height`
// device pixels, as x, y, width, height and the whole zoom to draw it at before it is placed.
extern "C" EMSCRIPTEN_KEEPALIVE const int* figgleberry_place_frame(int width, int height) {
    static int placement[5];
    const auto placed = figgleberry::placeFrameOnPage(width, height);
    placement[0] = placed.place.x;
    placement[1] = placed.place.y;
    placement[2] = placed.place.width;
    placement[3] = placed.place.height;
    placement[4] = placed.drawZoom;
    return placement;
}
