/*
 * Turns a text screen into ARGB pixels one cell at a time. Full and partial redraws both go
 * through renderCell, so a cell looks the same whichever path drew it. The caller keeps the frame
 * between calls: renderChanges touches only cells it finds changed, so the frame must already hold
 * the picture of `shown`.
 */
#include "platform/glyphs/frame_renderer.h"

namespace figgleberry {

namespace {

void renderCell(const ScreenBuffer& screen, const Cp437Font& font, BlinkPhase phase, int row, int column,
                Frame& frame) {
    const int cellWidth = kFrameWidth / screen.width;
    // At 80 columns a cell is 640 / 80 = 8 pixels wide and stretch is 1; at 40 it is 16 and
    // stretch is 2, so x / stretch reads each font pixel twice.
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

std::vector<FrameRect> renderChanges(const ScreenBuffer& shown, const ScreenBuffer& screen, const Cp437Font& font,
                                     BlinkPhase phase, bool phaseTurned, Frame& frame) {
    // Another width moves the cell borders, so cells at the same index no longer cover the same
    // pixels and comparing them would mean nothing.
    if (shown.width != screen.width) {
        renderScreen(screen, font, phase, frame);
        return {FrameRect{0, 0, kFrameWidth, kFrameHeight}};
    }
    const int cellWidth = kFrameWidth / screen.width;
    std::vector<FrameRect> changed;
    for (int row = 0; row < kScreenRows; ++row) {
        int first = -1;
        int last = -1;
        for (int column = 0; column < screen.width; ++column) {
            const Cell& cell = screen.cells[row][column];
            if (cell != shown.cells[row][column] || (phaseTurned && blinks(cell.attribute))) {
                renderCell(screen, font, phase, row, column, frame);
                first = first < 0 ? column : first;
                last = column;
            }
        }
        if (first >= 0) {
            // The span may include unchanged cells, whose pixels are already right. With columns 3
            // and 10 redrawn in row 2 at 80 columns, it is {24, 32, 64, 16}.
            changed.push_back(
                FrameRect{first * cellWidth, row * kGlyphHeight, (last - first + 1) * cellWidth, kGlyphHeight});
        }
    }
    return changed;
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
