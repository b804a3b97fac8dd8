#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace figgleberry {

// A PNG file (8-bit RGB, every row unfiltered) of opaque ARGB pixels given row by row, encoded by
// libpng. Throws std::runtime_error when libpng fails.
std::vector<std::uint8_t> encodePng(int width, int height, std::span<const std::uint32_t> argb);

}  // namespace figgleberry
