/*
 * Collects the 8x16 glyphs of the 256 codes of code page 437 from a GNU Unifont hex file.
 * loadUnifont tries its candidate paths in order, such as those unifontSearchPath lists, and hands
 * each file that opens to readUnifontHex. That returns a font with every code filled or throws
 * FontError, so a partial font never gets out. A failed file only moves the search on; the error
 * reaches the caller when no candidate is good.
 */
#include "platform/glyphs/cp437_font.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/cp437.h"

namespace figgleberry {
namespace {

// Half-width glyphs are 16 rows of 2 hex digits; full-width ones (32 hex digits more) are no use here.
constexpr std::size_t kHalfWidthDigits = 2 * kGlyphHeight;

std::string hexName(char32_t codePoint) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
    return name;
}

// Reads two hex digits per row, top row first, so "18" sets bits 3 and 4 of its row. On false, the
// rows before the bad one have already been written to `glyph`.
bool parseGlyph(std::string_view digits, Cp437Font::Glyph& glyph) {
    if (digits.size() != kHalfWidthDigits) {
        return false;
    }
    for (int row = 0; row < kGlyphHeight; ++row) {
        const char* first = digits.data() + 2 * row;
        const auto [end, error] = std::from_chars(first, first + 2, glyph[row], 16);
        // from_chars stops without an error at the first character that is not a hex digit: "1G"
        // would pass as 1 if the end were not checked too.
        if (error != std::errc{} || end != first + 2) {
            return false;
        }
    }
    return true;
}

}  // namespace

Cp437Font readUnifontHex(std::istream& hex, const std::filesystem::path& source) {
    // Several codes share a glyph (0, 32 and 255 are all blanks), so one code point may fill several codes.
    std::unordered_multimap<char32_t, int> codesOf;
    for (int code = 0; code < 256; ++code) {
        codesOf.emplace(kCp437ToUnicode[code], code);
    }
    std::array<bool, 256> found{};
    Cp437Font font;
    std::string line;
    while (std::getline(hex, line)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        unsigned long codePoint = 0;
        if (std::from_chars(line.data(), line.data() + colon, codePoint, 16).ec != std::errc{}) {
            continue;
        }
        // Lines for code points outside the code page are dropped before their digits are looked
        // at, so full-width glyphs there do no harm.
        const auto [first, last] = codesOf.equal_range(static_cast<char32_t>(codePoint));
        if (first == last) {
            continue;
        }
        std::string_view digits(line);
        digits.remove_prefix(colon + 1);
        // getline leaves the '\r' of a CRLF file on the line, which would make the digit count
        // wrong.
        while (!digits.empty() && (digits.back() == '\r' || digits.back() == ' ')) {
            digits.remove_suffix(1);
        }
        Cp437Font::Glyph glyph{};
        if (!parseGlyph(digits, glyph)) {
            throw FontError(source.string() + ": the glyph of " + hexName(static_cast<char32_t>(codePoint)) +
                            " is not an 8x16 bitmap");
        }
        // If a code point is listed twice, the later line wins.
        for (auto entry = first; entry != last; ++entry) {
            font.glyphs[entry->second] = glyph;
            found[entry->second] = true;
        }
    }
    // A file cut off between lines parses without complaint, and is caught here by the codes it
    // left unfilled.
    for (int code = 0; code < 256; ++code) {
        if (!found[code]) {
            throw FontError(source.string() + " has no glyph for " + hexName(kCp437ToUnicode[code]) +
                            " (code page 437 code " + std::to_string(code) + ")");
        }
    }
    return font;
}

std::vector<std::filesystem::path> unifontSearchPath() {
    const char* variable = std::getenv("XDG_DATA_DIRS");
    std::vector<std::string> folders;
    const std::string listed = variable != nullptr ? variable : "";
    std::size_t start = 0;
    // The last entry ends at the list's size, which puts `start` one past it and ends the loop.
    // "/a:/b" gives 0 to 2, then 3 to 5, then stops at 6. An unset variable yields one empty
    // entry, which is dropped.
    while (start <= listed.size()) {
        const auto end = std::min(listed.find(':', start), listed.size());
        std::string folder = listed.substr(start, end - start);
        // Without its trailing slashes "/usr/share/" equals the standard folder below and is not
        // searched twice; a lone "/" is kept.
        while (folder.size() > 1 && folder.back() == '/') {
            folder.pop_back();
        }
        if (!folder.empty()) {
            folders.push_back(folder);
        }
        start = end + 1;
    }
    // A launcher's list may leave out the places the package installs to: they are looked in last.
    for (const char* standard : {"/usr/local/share", "/usr/share"}) {
        if (std::find(folders.begin(), folders.end(), standard) == folders.end()) {
            folders.emplace_back(standard);
        }
    }
    std::vector<std::filesystem::path> candidates;
    for (const auto& folder : folders) {
        candidates.push_back(std::filesystem::path(folder) / "unifont" / "unifont.hex");
    }
    return candidates;
}

Cp437Font loadUnifont(const std::vector<std::filesystem::path>& candidates) {
    // A broken copy (cut short by a full disk, say) early in the list does not hide a good one.
    std::optional<FontError> firstBroken;
    for (const auto& candidate : candidates) {
        std::ifstream hex(candidate);
        if (!hex) {
            continue;
        }
        try {
            return readUnifontHex(hex, candidate);
        } catch (const FontError& broken) {
            // The first failure is the one reported, as it belongs to the copy that comes first in
            // the search order.
            if (!firstBroken) {
                firstBroken = broken;
            }
        }
    }
    if (firstBroken) {
        throw FontError(std::string(firstBroken->what()) +
                        "\nReinstall the font with: sudo apt-get install --reinstall unifont");
    }
    std::string looked;
    for (const auto& candidate : candidates) {
        looked += "\n  " + candidate.string();
    }
    throw FontError("the window needs the GNU Unifont glyphs, and none of these files exists:" + looked +
                    "\nInstall them with: sudo apt-get install unifont");
}

}  // namespace figgleberry
