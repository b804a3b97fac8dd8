#include "console/number_text.h"

namespace figgleberry {

std::string numberText(std::int16_t number) {
    // Widen first: the magnitude of -32768 does not fit in 16 bits.
    const int value = number;
    std::string text(1, value < 0 ? '-' : ' ');
    text += std::to_string(value < 0 ? -value : value);
    text += ' ';
    return text;
}

}  // namespace figgleberry
