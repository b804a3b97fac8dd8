#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace figgleberry {

// A PNG file of opaque ARGB pixels, row by row. The picture data goes into stored (uncompressed)
// deflate blocks: an icon is small, and the project needs no compression library for it.
std::vector<std::uint8_t> encodePng(int width, int height, std::span<const std::uint32_t> argb);

}  // namespace figgleberry
