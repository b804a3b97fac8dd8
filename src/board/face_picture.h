#pragma once

#include <span>

#include "board/cp437_row.h"
#include "console/console.h"

namespace figgleberry {

// One picture of Nimbo: consecutive screen rows from `firstRow`, each line 19 cells printed from
// column 20. A picture writes only its own rows, so one with fewer rows leaves the last row of a
// taller one standing; callers clear the face area first.
struct FacePicture {
    static constexpr int kColumn = 20;
    static constexpr std::size_t kWidth = 19;

    int firstRow;
    std::span<const Cp437Row> lines;

    consteval FacePicture(int row, std::span<const Cp437Row> pictureLines) : firstRow(row), lines(pictureLines) {
        for (const auto& line : lines) {
            if (line.length != kWidth) {
                throw "a face line is 19 cells wide";
            }
        }
    }
};

// Draws the picture in white on green; the colour stays 15 on 2 afterwards.
void drawFace(Console& console, const FacePicture& face);

}  // namespace figgleberry
