#include "platform/web/canvas_pixels.h"

namespace figgleberry {

void toCanvasPixels(const Frame& frame, std::vector<std::uint32_t>& pixels) {
    pixels.resize(frame.pixels.size());
    for (std::size_t index = 0; index < frame.pixels.size(); ++index) {
        const std::uint32_t argb = frame.pixels[index];
        // ARGB to ABGR: red and blue change places.
        pixels[index] = (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
    }
}

}  // namespace figgleberry
