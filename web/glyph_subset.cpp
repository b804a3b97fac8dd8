// Picks the 256 glyphs of code page 437 out of Debian's Unifont for the site, which cannot read
// the machine's font at run time: a small .hex file the game reads as the window reads the whole.
//   figgleberry_glyph_subset OUT.hex

#include <cstdio>
#include <fstream>

#include "platform/cp437.h"
#include "platform/glyphs/cp437_font.h"

int main(int argc, char** argv) {
    using namespace figgleberry;
    if (argc != 2) {
        std::fprintf(stderr, "usage: figgleberry_glyph_subset OUT.hex\n");
        return 2;
    }
    try {
        const Cp437Font font = loadUnifont(unifontSearchPath());
        std::ofstream out(argv[1]);
        // Codes that share a code point (the blanks) share a line.
        for (int code = 0; code < 256; ++code) {
            char line[64];
            int length = std::snprintf(line, sizeof line, "%04X:", static_cast<unsigned>(kCp437ToUnicode[code]));
            for (const auto row : font.glyphs[code]) {
                length += std::snprintf(line + length, sizeof line - static_cast<std::size_t>(length), "%02X", row);
            }
            out << line << '\n';
        }
        if (!out.flush()) {
            std::fprintf(stderr, "figgleberry_glyph_subset: cannot write %s\n", argv[1]);
            return 1;
        }
    } catch (const FontError& error) {
        std::fprintf(stderr, "figgleberry_glyph_subset: %s\n", error.what());
        return 1;
    }
    return 0;
}
