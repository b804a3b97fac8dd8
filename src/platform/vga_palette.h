#pragma once

#include <array>

namespace figgleberry {

struct Rgb {
    int red, green, blue;
};

// The 16 colours of the VGA text mode as the graphics card's DAC shows them: the terminal picks
// its nearest colours from them and the window draws them. Brown (6) is the one with the halved green.
inline constexpr std::array<Rgb, 16> kVgaPalette{{
    {0, 0, 0},
    {0, 0, 170},
    {0, 170, 0},
    {0, 170, 170},
    {170, 0, 0},
    {170, 0, 170},
    {170, 85, 0},
    {170, 170, 170},
    {85, 85, 85},
    {85, 85, 255},
    {85, 255, 85},
    {85, 255, 255},
    {255, 85, 85},
    {255, 85, 255},
    {255, 255, 85},
    {255, 255, 255},
}};

}  // namespace figgleberry
