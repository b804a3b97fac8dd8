/*
 * Makes one forward pass over the bytes with a single byte of look-ahead, and appends the text for
 * each byte that is kept.
 */
#include "platform/web/printout_text.h"

#include "platform/cp437.h"

namespace figgleberry {

std::string printoutText(const std::vector<std::uint8_t>& bytes) {
    constexpr std::uint8_t kCarriageReturn = 13;
    constexpr std::uint8_t kLineFeed = 10;
    std::string text;
    for (std::size_t index = 0; index < bytes.size(); ++index) {
        const std::uint8_t byte = bytes[index];
        // A 13 at the end or before another byte keeps its glyph.
        const bool lineEnd = byte == kCarriageReturn && index + 1 < bytes.size() && bytes[index + 1] == kLineFeed;
        if (lineEnd) {
            continue;
        }
        if (byte == kLineFeed) {
            text += '\n';
        } else {
            appendUtf8(text, kCp437ToUnicode[byte]);
        }
    }
    return text;
}

}  // namespace figgleberry
