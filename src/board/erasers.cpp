/*
 * Blanks two fixed areas of the screen by drawing stripes of spaces over them, through the same
 * drawStripes that paints the frame.
 */
#include "board/erasers.h"

#include <array>

#include "board/stripe.h"

namespace figgleberry {
namespace {

constexpr std::array kBoardTextArea{Stripe{2, 18, 2, 15, 2, Cp437Row::repeat(38, " ")}};
constexpr std::array kFaceArea{Stripe{4, 18, 20, 15, 2, Cp437Row::repeat(19, " ")}};

}  // namespace

void clearBoard(Console& console) {
    drawStripes(console, kBoardTextArea);
}

void clearFaceArea(Console& console) {
    drawStripes(console, kFaceArea);
}

}  // namespace figgleberry
