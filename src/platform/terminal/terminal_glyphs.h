#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace figgleberry {

// How one code page 437 glyph reaches the terminal: bytes in its own character set, or a
// character of its alternate (line-drawing) set, sent between its smacs and rmacs codes.
struct TerminalGlyph {
    std::string bytes;
    bool alternate = false;

    friend bool operator==(const TerminalGlyph&, const TerminalGlyph&) = default;
};

// The bytes of a code point in the terminal's own character set, one column wide, or nothing
// where the set lacks it.
using CharsetEncoder = std::function<std::optional<std::string>(char32_t)>;

// What the terminal is sent for each of the 256 codes. A UTF-8 terminal shows every glyph as
// itself. Any other shows what its own character set has (Latin-1 has é, ß and ÷), the line and
// block glyphs through its alternate character set where its entry maps them (acsc), and an
// ASCII stand-in for the rest, so that no byte of a UTF-8 sequence ever reaches it.
class TerminalGlyphs {
public:
    static TerminalGlyphs forUtf8();
    // `acsc` as the terminfo entry gives it: pairs of a VT100 line-drawing character and the
    // terminal's own character for it.
    static TerminalGlyphs forCharset(const CharsetEncoder& encode, std::string_view acsc);

    const TerminalGlyph& operator[](std::uint8_t code) const { return glyphs_[code]; }
    // Does any glyph need the alternate character set (enabled once by the entry's enacs)?
    bool usesAlternate() const;

private:
    std::array<TerminalGlyph, 256> glyphs_;
};

// The character set of the current LC_CTYPE locale.
CharsetEncoder localeCharset();

// The printable ASCII character that stands in for a code page 437 glyph.
char asciiStandInOf(std::uint8_t code);

}  // namespace figgleberry
