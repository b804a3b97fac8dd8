/*
 * Checks that toCanvasPixels turns each palette colour, an ARGB word, into four bytes in memory
 * order, one output word for each frame pixel.
 */
#include "platform/web/canvas_pixels.h"

#include <gtest/gtest.h>

#include <cstring>

namespace figgleberry {
namespace {

// ImageData wants the bytes red, green, blue, alpha, whatever the frame's word order.
TEST(CanvasPixelsTest, EveryPaletteColourBecomesItsImageDataBytes) {
    Frame frame;
    for (std::size_t colour = 0; colour < kVgaTextPalette.size(); ++colour) {
        frame.pixels[colour] = kVgaTextPalette[colour];
    }
    std::vector<std::uint32_t> pixels;
    toCanvasPixels(frame, pixels);
    ASSERT_EQ(pixels.size(), frame.pixels.size());
    for (std::size_t colour = 0; colour < kVgaTextPalette.size(); ++colour) {
        std::uint8_t bytes[4];
        // Copying the word out shows its bytes as they lie in memory, whatever the machine's
        // endianness; the palette word's 0xAA5500 must read AA, 55, 00, FF.
        std::memcpy(bytes, &pixels[colour], 4);
        const std::uint32_t argb = kVgaTextPalette[colour];
        EXPECT_EQ(bytes[0], (argb >> 16) & 0xFF) << colour;
        EXPECT_EQ(bytes[1], (argb >> 8) & 0xFF) << colour;
        EXPECT_EQ(bytes[2], argb & 0xFF) << colour;
        EXPECT_EQ(bytes[3], 0xFF) << colour;
    }
}

}  // namespace
}  // namespace figgleberry
