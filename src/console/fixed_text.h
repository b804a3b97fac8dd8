#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace figgleberry {

// Text put together at compile time from constant parts, such as a title that holds the version.
template <std::size_t N>
struct FixedText {
    std::array<char, N> bytes{};

    constexpr std::string_view view() const { return {bytes.data(), bytes.size()}; }
};

constexpr std::size_t lengthOf(std::initializer_list<std::string_view> parts) {
    std::size_t length = 0;
    for (const std::string_view part : parts) {
        length += part.size();
    }
    return length;
}

// The parts one after another, centred in N blanks; an odd blank goes to the right.
template <std::size_t N>
constexpr FixedText<N> centredText(std::initializer_list<std::string_view> parts) {
    const std::size_t length = lengthOf(parts);
    if (length > N) {
        throw "longer than its stretch";
    }
    FixedText<N> text;
    text.bytes.fill(' ');
    std::size_t at = (N - length) / 2;
    for (const std::string_view part : parts) {
        for (const char character : part) {
            text.bytes[at++] = character;
        }
    }
    return text;
}

}  // namespace figgleberry
