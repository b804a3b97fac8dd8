// Draws the desktop icon: Nimbo's laughing face on a piece of the green Board in its brown
// frame, 16 cells of the 40-column screen square, through the window's own renderer. It writes a
// binary PPM, which has no checksums or compression; the build makes the PNG from it with netpbm.
//   figgleberry_make_icon OUT.ppm

#include <cstdint>
#include <cstdio>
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: figgleberry_make_icon OUT.ppm\n");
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
        constexpr int kCellPixels = kFrameWidth / 40;
        constexpr int kSize = kCells * kCellPixels;
        std::ofstream out(argv[1], std::ios::binary);
        out << "P6\n" << kSize << ' ' << kSize << "\n255\n";
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const std::uint32_t argb = frame.at((kLeft - 1) * kCellPixels + x, (kTop - 1) * kGlyphHeight + y);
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
