#pragma once

#include <cstdint>
#include <string>

namespace figgleberry {

// The one number format used on screen, on paper and in files: a sign character (blank or
// "-"), the digits, and one trailing blank. 7 gives " 7 ", -32768 gives "-32768 ".
std::string numberText(std::int16_t number);

}  // namespace figgleberry
