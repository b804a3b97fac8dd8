// Draws the desktop icon: Nimbo's laughing face on a piece of the green Board in its brown
// frame, 16 cells of the 40-column screen square, through the window's own renderer. It writes a
// binary PPM, which has no checksums or compression; the build makes the PNG from it with netpbm.
// SIZE is the icon's width and height: 256 (the default) shows every pixel of the window's cells,
// a smaller size draws each cell as a square of SIZE/16 pixels.
//   figgleberry_make_icon OUT.ppm [SIZE]

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "board/face_picture.h"
#include "board/faces.h"
#include "board/frame.h"
#include "platform/cp437.h"
#include "platform/glyphs/cp437_font.h"
#include "platform/glyphs/frame_renderer.h"
#include "platform/scripted/fake_printer_port.h"
#include "platform/scripted/scripted_display.h"
#include "platform/scripted/scripted_keyboard.h"
#include "platform/scripted/scripted_tone_player.h"
#include "platform/scripted/virtual_clock.h"
#include "program/program.h"

namespace {

using namespace figgleberry;

// The face's columns 25 to 34 and rows 4 to 12, with a little Board around them and the frame's
// border on the square's edge.
constexpr int kTop = 1;
constexpr int kLeft = 22;
constexpr int kCells = 16;

void drawIcon(Program& program) {
    Console& console = program.console;
    console.setWidth(40);
    drawFrame(console);
    drawFace(console, LaughFace);
    constexpr Cp437Text shade("▓");
    console.setColor(6, 0);
    for (int step = 0; step < kCells; ++step) {
        for (const auto& [row, column] : {std::pair{kTop, kLeft + step}, std::pair{kTop + kCells - 1, kLeft + step},
                                          std::pair{kTop + step, kLeft}, std::pair{kTop + step, kLeft + kCells - 1}}) {
            console.locate(row, column);
            console.print(shade.view());
        }
    }
}

constexpr int kCellPixels = kFrameWidth / 40;

// Where a cell's pixels of the 256-pixel icon lie in the frame.
int frameX(int column, int x) {
    return (column - 1) * kCellPixels + x;
}
int frameY(int row, int y) {
    return (row - 1) * kGlyphHeight + y;
}

// One icon pixel covers a block of its cell's pixels and shows the glyph's colour when any pixel of
// the block has it: a line one pixel wide stays a line in the cell's colours at every size, where
// averaging would fade it into the Board.
std::uint32_t iconPixel(const ScreenBuffer& screen, const Frame& frame, int cellSize, int x, int y) {
    const int row = kTop + y / cellSize;
    const int column = kLeft + x / cellSize;
    const std::uint32_t background = kVgaTextPalette[backgroundOf(screen.at(row, column).attribute)];
    const int blockX = x % cellSize;
    const int blockY = y % cellSize;
    for (int sourceY = blockY * kGlyphHeight / cellSize; sourceY < (blockY + 1) * kGlyphHeight / cellSize; ++sourceY) {
        for (int sourceX = blockX * kCellPixels / cellSize; sourceX < (blockX + 1) * kCellPixels / cellSize;
             ++sourceX) {
            const std::uint32_t argb = frame.at(frameX(column, sourceX), frameY(row, sourceY));
            if (argb != background) {
                return argb;
            }
        }
    }
    return background;
}

}  // namespace

int main(int argc, char** argv) {
    const int size = argc == 3 ? std::atoi(argv[2]) : kCells * kCellPixels;
    if (argc < 2 || argc > 3 || size <= 0 || size > kCells * kCellPixels || size % kCells != 0) {
        std::fprintf(stderr, "usage: figgleberry_make_icon OUT.ppm [SIZE: a multiple of %d up to %d]\n", kCells,
                     kCells * kCellPixels);
        return 2;
    }
    try {
        VirtualClock clock;
        ScriptedKeyboard keys(clock);
        ScriptedDisplay display(clock);
        FakePrinterPort printer;
        ScriptedTonePlayer tones(clock);
        Program program(Devices{display, keys, clock, ".", printer, tones});
        drawIcon(program);

        Frame frame;
        renderScreen(program.console.screen(), loadUnifont(unifontSearchPath()), BlinkPhase::Shown, frame);
        std::ofstream out(argv[1], std::ios::binary);
        out << "P6\n" << size << ' ' << size << "\n255\n";
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const std::uint32_t argb = iconPixel(program.console.screen(), frame, size / kCells, x, y);
                for (const int shift : {16, 8, 0}) {
                    out.put(static_cast<char>((argb >> shift) & 0xFF));
                }
            }
        }
        if (!out) {
            std::fprintf(stderr, "figgleberry_make_icon: cannot write %s\n", argv[1]);
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "figgleberry_make_icon: %s\n", error.what());
        return 1;
    }
    return 0;
}
