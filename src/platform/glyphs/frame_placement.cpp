#include "platform/glyphs/frame_placement.h"

#include <algorithm>

#include "platform/glyphs/frame_renderer.h"

namespace figgleberry {

FramePlacement placeFrame(int drawableWidth, int drawableHeight) {
    const int zoom = std::min(drawableWidth / kFrameWidth, drawableHeight / kFrameHeight);
    int width = zoom * kFrameWidth;
    int height = zoom * kFrameHeight;
    if (zoom == 0) {
        // Whichever side is tighter sets the scale.
        if (static_cast<long>(drawableWidth) * kFrameHeight <= static_cast<long>(drawableHeight) * kFrameWidth) {
            width = drawableWidth;
            height = drawableWidth * kFrameHeight / kFrameWidth;
        } else {
            height = drawableHeight;
            width = drawableHeight * kFrameWidth / kFrameHeight;
        }
    }
    return {(drawableWidth - width) / 2, (drawableHeight - height) / 2, width, height};
}

int defaultZoom(int usableWidth, int usableHeight) {
    // A tenth of the screen is kept free for the title bar and window borders.
    const int zoom = std::min(usableWidth * 9 / 10 / kFrameWidth, usableHeight * 9 / 10 / kFrameHeight);
    return std::max(zoom, 1);
}

}  // namespace figgleberry
