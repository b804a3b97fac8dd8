#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/glyphs/cp437_font.h"
#include "platform/screen_buffer.h"
#include "platform/vga_palette.h"

namespace figgleberry {

// The frame is the picture of the whole text screen, one pixel per font pixel. Both modes give
// the same 640x400: 80 columns of 8-pixel glyphs, or 40 columns of glyphs drawn twice as wide,
// as the 40-column text mode showed them.
constexpr int kFrameWidth = kMaxColumns * kGlyphWidth;
constexpr int kFrameHeight = kScreenRows * kGlyphHeight;

// The VGA text palette as opaque ARGB pixels.
inline constexpr std::array<std::uint32_t, 16> kVgaTextPalette = [] {
    std::array<std::uint32_t, 16> pixels{};
    for (std::size_t colour = 0; colour < pixels.size(); ++colour) {
        const Rgb& rgb = kVgaPalette[colour];
        pixels[colour] = 0xFF000000u | static_cast<std::uint32_t>(rgb.red << 16 | rgb.green << 8 | rgb.blue);
    }
    return pixels;
}();

// Blinking foregrounds are drawn in the Shown phase and take their background's colour in the Hidden one.
enum class BlinkPhase { Shown, Hidden };

struct Frame {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kFrameWidth * kFrameHeight);

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * kFrameWidth + x]; }
};

// Draws every cell of the screen into `frame`: a pure function of its arguments, so that the
// picture can be checked without a display.
void renderScreen(const ScreenBuffer& screen, const Cp437Font& font, BlinkPhase phase, Frame& frame);

// A part of the frame, in frame pixels.
struct FrameRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const FrameRect&, const FrameRect&) = default;
};

// Brings a frame that shows `shown` up to `screen`: redraws the cells that differ and, when the
// blink phase has just turned to `phase`, the cells that blink. Returns what changed, one rectangle
// per row from its first to its last redrawn cell, so that a display sends only those.
std::vector<FrameRect> renderChanges(const ScreenBuffer& shown, const ScreenBuffer& screen, const Cp437Font& font,
                                     BlinkPhase phase, bool phaseTurned, Frame& frame);

// Whether a blink phase turn changes the picture at all.
bool anyCellBlinks(const ScreenBuffer& screen);

}  // namespace figgleberry
