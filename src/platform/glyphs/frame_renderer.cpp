#include "platform/glyphs/frame_renderer.h"

namespace figgleberry {

namespace {

void renderCell(const ScreenBuffer& screen, const Cp437Font& font, BlinkPhase phase, int row, int column,
                Frame& frame) {
    const int cellWidth = kFrameWidth / screen.width;
    const int stretch = cellWidth / kGlyphWidth;
    const Cell& cell = screen.cells[row][column];
    const std::uint32_t background = kVgaTextPalette[backgroundOf(cell.attribute)];
    const bool hidden = blinks(cell.attribute) && phase == BlinkPhase::Hidden;
    const std::uint32_t foreground = hidden ? background : kVgaTextPalette[foregroundOf(cell.attribute)];
    for (int y = 0; y < kGlyphHeight; ++y) {
        std::uint32_t* out = &frame.pixels[static_cast<std::size_t>(row * kGlyphHeight + y) * kFrameWidth +
                                           static_cast<std::size_t>(column * cellWidth)];
        for (int x = 0; x < cellWidth; ++x) {
            out[x] = font.pixel(cell.glyph, x / stretch, y) ? foreground : background;
        }
    }
}

}  // namespace

void renderScreen(const ScreenBuffer& screen, const Cp437Font& font, BlinkPhase phase, Frame& frame) {
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < screen.width; ++column) {
            renderCell(screen, font, phase, row, column, frame);
        }
    }
}

void renderBlinkingCells(const ScreenBuffer& screen, const Cp437Font& font, BlinkPhase phase, Frame& frame) {
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < screen.width; ++column) {
            if (blinks(screen.cells[row][column].attribute)) {
                renderCell(screen, font, phase, row, column, frame);
            }
        }
    }
}

bool anyCellBlinks(const ScreenBuffer& screen) {
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < screen.width; ++column) {
            if (blinks(screen.cells[row][column].attribute)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace figgleberry
