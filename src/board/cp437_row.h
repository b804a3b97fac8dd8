#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/cp437.h"

namespace figgleberry {

// At most one screen row of code page 437 text, written in the source as UTF-8 and converted at
// compile time. Unlike Cp437Text its type does not depend on the length, so the rows of a
// picture or a notice fit in one table.
struct Cp437Row {
    std::array<char, 40> bytes{};
    std::size_t length = 0;

    template <std::size_t N>
    constexpr Cp437Row(const char (&utf8)[N]) {
        const Cp437Text<N> text(utf8);
        if (text.length > bytes.size()) {
            throw "longer than a screen row";
        }
        for (std::size_t index = 0; index < text.length; ++index) {
            bytes[index] = text.bytes[index];
        }
        length = text.length;
    }

    // `count` times the one glyph of `utf8`, as the frame's rows of blocks.
    template <std::size_t N>
    static consteval Cp437Row repeat(std::size_t count, const char (&utf8)[N]) {
        Cp437Row row(utf8);
        if (row.length != 1 || count > row.bytes.size()) {
            throw "not one glyph, or too many";
        }
        row.bytes.fill(row.bytes[0]);
        row.length = count;
        return row;
    }

    constexpr std::string_view view() const { return {bytes.data(), length}; }
};

}  // namespace figgleberry
