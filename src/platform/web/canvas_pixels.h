#pragma once

#include <cstdint>
#include <vector>

#include "platform/glyphs/frame_renderer.h"

namespace figgleberry {

// A frame in the byte order of a canvas's ImageData (red, green, blue, alpha), as 32-bit words of
// this little-endian machine.
void toCanvasPixels(const Frame& frame, std::vector<std::uint32_t>& pixels);

}  // namespace figgleberry
