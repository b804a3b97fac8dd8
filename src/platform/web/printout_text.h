#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace figgleberry {

// The bytes of one printout as the UTF-8 text of a printable page: each line end (13, 10) becomes
// one line feed, and every other byte its code page 437 glyph.
std::string printoutText(const std::vector<std::uint8_t>& bytes);

}  // namespace figgleberry
