#include "platform/terminal/terminal_glyphs.h"

#include <algorithm>
#include <cwchar>
#include <utility>

#include "platform/cp437.h"

namespace figgleberry {
namespace {

// Sixteen codes a line, in code page order; the first line's blank is code 0, the last line's
// blank the no-break space.
constexpr std::string_view kAsciiStandIns =
    " oO****.#o#mfdd*"   // ☺☻♥♦♣♠•◘○◙♂♀♪♫☼
    "><|!PS=|^v><L-^v"   // ►◄↕‼¶§▬↨↑↓→←∟↔▲▼
    " !\"#$%&'()*+,-./"  // printable ASCII stands for itself
    "0123456789:;<=>?"
    "@ABCDEFGHIJKLMNO"
    "PQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmno"
    "pqrstuvwxyz{|}~^"   // ⌂
    "CueaaaaceeeiiiAA"   // ÇüéâäàåçêëèïîìÄÅ
    "EaAooouuyOUcLYPf"   // ÉæÆôöòûùÿÖÜ¢£¥₧ƒ
    "aiounNao?--%%!<>"   // áíóúñÑªº¿⌐¬½¼¡«»
    ":%#|++++++|+++++"   // ░▒▓│┤╡╢╖╕╣║╗╝╜╛┐
    "++++-++++++++=++"   // └┴┬├─┼╞╟╚╔╩╦╠═╬╧
    "+++++++++++#_[]\""  // ╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀
    "aBGpSsutFOWd8fen"   // αßΓπΣσµτΦΘΩδ∞φε∩
    "=+><()/~o..vn2# ";  // ≡±≥≤⌠⌡÷≈°∙·√ⁿ²■
static_assert(kAsciiStandIns.size() == 256);
static_assert(std::ranges::all_of(kAsciiStandIns, [](char c) { return c >= ' ' && c <= '~'; }));

// The VT100 line-drawing character of each glyph it can show; double lines take the shape of
// the single ones, and every shade the one checkerboard.
struct AlternateShape {
    char32_t glyph;
    char vt100;
};
constexpr AlternateShape kAlternateShapes[] = {
    {U'─', 'q'}, {U'═', 'q'}, {U'│', 'x'}, {U'║', 'x'}, {U'┌', 'l'}, {U'╒', 'l'}, {U'╓', 'l'}, {U'╔', 'l'}, {U'┐', 'k'},
    {U'╕', 'k'}, {U'╖', 'k'}, {U'╗', 'k'}, {U'└', 'm'}, {U'╘', 'm'}, {U'╙', 'm'}, {U'╚', 'm'}, {U'┘', 'j'}, {U'╛', 'j'},
    {U'╜', 'j'}, {U'╝', 'j'}, {U'├', 't'}, {U'╞', 't'}, {U'╟', 't'}, {U'╠', 't'}, {U'┤', 'u'}, {U'╡', 'u'}, {U'╢', 'u'},
    {U'╣', 'u'}, {U'┬', 'w'}, {U'╤', 'w'}, {U'╥', 'w'}, {U'╦', 'w'}, {U'┴', 'v'}, {U'╧', 'v'}, {U'╨', 'v'}, {U'╩', 'v'},
    {U'┼', 'n'}, {U'╪', 'n'}, {U'╫', 'n'}, {U'╬', 'n'}, {U'░', 'a'}, {U'▒', 'a'}, {U'▓', 'a'}, {U'█', '0'}, {U'♦', '`'},
    {U'°', 'f'}, {U'±', 'g'}, {U'≤', 'y'}, {U'≥', 'z'}, {U'π', '{'}, {U'£', '}'}, {U'·', '~'}, {U'∙', '~'}, {U'•', '~'},
    {U'←', ','}, {U'→', '+'}, {U'↓', '.'}, {U'↑', '-'},
};

// The terminal's own character for a VT100 line-drawing one, if its entry maps it.
std::optional<char> alternateOf(char32_t glyph, std::string_view acsc) {
    const auto* shape = std::ranges::find(kAlternateShapes, glyph, &AlternateShape::glyph);
    if (shape == std::end(kAlternateShapes)) {
        return std::nullopt;
    }
    for (std::size_t pair = 0; pair + 1 < acsc.size(); pair += 2) {
        if (acsc[pair] == shape->vt100) {
            return acsc[pair + 1];
        }
    }
    return std::nullopt;
}

// Control bytes would move the cursor or change modes instead of showing a glyph.
bool printable(std::string_view bytes) {
    return !bytes.empty() && std::ranges::none_of(bytes, [](char byte) {
        const auto value = static_cast<unsigned char>(byte);
        return value < 0x20 || value == 0x7F;
    });
}

}  // namespace

TerminalGlyphs TerminalGlyphs::forUtf8() {
    TerminalGlyphs glyphs;
    for (std::size_t code = 0; code < glyphs.glyphs_.size(); ++code) {
        appendUtf8(glyphs.glyphs_[code].bytes, kCp437ToUnicode[code]);
    }
    return glyphs;
}

TerminalGlyphs TerminalGlyphs::forCharset(const CharsetEncoder& encode, std::string_view acsc) {
    TerminalGlyphs glyphs;
    for (std::size_t code = 0; code < glyphs.glyphs_.size(); ++code) {
        const char32_t glyph = kCp437ToUnicode[code];
        TerminalGlyph& shown = glyphs.glyphs_[code];
        if (glyph >= 0x20 && glyph < 0x7F) {
            shown.bytes = std::string(1, static_cast<char>(glyph));
        } else if (auto own = encode(glyph); own && printable(*own)) {
            shown.bytes = std::move(*own);
        } else if (const auto alternate = alternateOf(glyph, acsc); alternate && printable({&*alternate, 1})) {
            shown = {std::string(1, *alternate), true};
        } else {
            shown.bytes = std::string(1, asciiStandInOf(static_cast<std::uint8_t>(code)));
        }
    }
    return glyphs;
}

bool TerminalGlyphs::usesAlternate() const {
    return std::ranges::any_of(glyphs_, &TerminalGlyph::alternate);
}

CharsetEncoder localeCharset() {
    return [](char32_t glyph) -> std::optional<std::string> {
        const auto wide = static_cast<wchar_t>(glyph);
        std::string bytes(MB_CUR_MAX, '\0');
        std::mbstate_t state{};
        const std::size_t length = std::wcrtomb(bytes.data(), wide, &state);
        if (length == static_cast<std::size_t>(-1) || wcwidth(wide) != 1) {
            return std::nullopt;
        }
        bytes.resize(length);
        return bytes;
    };
}

char asciiStandInOf(std::uint8_t code) {
    return kAsciiStandIns[code];
}

}  // namespace figgleberry
