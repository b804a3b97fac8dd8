#pragma once

#include <array>

#include "board/face_picture.h"

namespace figgleberry {

// Each table is the picture as it shows, one screen row per line.
// clang-format off
namespace face_lines {

inline constexpr std::array<Cp437Row, 8> kSmile{
    "      _      _     ",
    "      ┌┐    ┌┐     ",
    "      ▀┘    ▀┘     ",
    "         │         ",
    "         ╘         ",
    "                   ",
    "     └┬▄▄▄▄▄▄┬┘    ",
    "      └──────┘     ",
};

inline constexpr std::array<Cp437Row, 9> kLaugh{
    "      _      _     ",
    "      ┌┐    ┌┐     ",
    "      ▀┘    ▀┘     ",
    "         │         ",
    "         ╘         ",
    "                   ",
    "     └┬▄▄▄▄▄▄┬┘    ",
    "      │▀▀▀▀▀▀│     ",
    "      └──────┘     ",
};

inline constexpr std::array<Cp437Row, 8> kGrimace{
    "                   ",
    "      ┌┐    ┌┐     ",
    "      ▀┘    ▀┘     ",
    "         │         ",
    "         ╘         ",
    "                   ",
    "      ┬▄▄▄▄▄▄┬     ",
    "      └──────┘     ",
};

inline constexpr std::array<Cp437Row, 9> kBlink{
    "                   ",
    "      __    __     ",
    "                   ",
    "         │         ",
    "         ╘         ",
    "                   ",
    "     └────────┘    ",
    "                   ",
    "                   ",
};

inline constexpr std::array<Cp437Row, 9> kGlance{
    "      -      -     ",
    "      ┌▄    ┌▄     ",
    "      └┘    └┘     ",
    "         │         ",
    "         ╘         ",
    "                   ",
    "     └┬▄▄▄▄▄▄┬┘    ",
    "      │▀▀▀▀▀▀│     ",
    "      └──────┘     ",
};

}  // namespace face_lines
// clang-format on

// Eyebrows, open eyes, a smile showing teeth: the menu and the quiz start.
inline constexpr FacePicture SmileFace{4, face_lines::kSmile};
// The smile opened wide: the greeting, right answers, the credits.
inline constexpr FacePicture LaughFace{4, face_lines::kLaugh};
// Teeth without the smile's corners: wrong answers.
inline constexpr FacePicture GrimaceFace{4, face_lines::kGrimace};
// Eyes shut, mouth closed; its blank rows 11 and 12 wipe a wide mouth.
inline constexpr FacePicture BlinkFace{4, face_lines::kBlink};
// Raised eyebrows and a sideways look, mouth wide.
inline constexpr FacePicture GlanceFace{4, face_lines::kGlance};

}  // namespace figgleberry
