#include "platform/web/page_placement.h"

#include <algorithm>

#include "platform/glyphs/frame_renderer.h"

namespace figgleberry {

bool PagePlacement::crisp() const {
    return place.width == drawZoom * kFrameWidth && place.height == drawZoom * kFrameHeight;
}

PagePlacement placeFrameOnPage(int canvasWidth, int canvasHeight) {
    const auto centred = [&](int width, int height) {
        return FramePlacement{(canvasWidth - width) / 2, (canvasHeight - height) / 2, width, height};
    };
    const int zoom = std::min(canvasWidth / kFrameWidth, canvasHeight / kFrameHeight);
    // The largest frame that fits in whole pixels and keeps the frame's proportions exactly (8 to
    // 5), so that the smoothing scales rows and columns alike.
    constexpr int kStepWidth = kFrameWidth / 80;
    constexpr int kStepHeight = kFrameHeight / 80;
    const int steps = std::min(canvasWidth / kStepWidth, canvasHeight / kStepHeight);
    const int fitWidth = steps * kStepWidth;
    const int fitHeight = steps * kStepHeight;
    if (zoom >= 1 && zoom * kFrameWidth * 5 >= fitWidth * 4) {
        return {centred(zoom * kFrameWidth, zoom * kFrameHeight), zoom};
    }
    return {centred(fitWidth, fitHeight), zoom + 1};
}

}  // namespace figgleberry
