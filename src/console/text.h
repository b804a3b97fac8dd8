#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace figgleberry {

// Text builders for code page 437 strings. Out-of-range arguments raise error 5.
std::string spaces(int count);
std::string repeatChar(int count, std::string_view text);
std::string charOf(int code);

}  // namespace figgleberry
