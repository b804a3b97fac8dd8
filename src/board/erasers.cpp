#include "board/erasers.h"

#include <array>

#include "board/stripe.h"

namespace figgleberry {
namespace {

constexpr std::array kBoardTextArea{Stripe{2, 18, 2, 15, 2, Cp437Row::repeat(38, " ")}};
constexpr std::array kFaceArea{Stripe{4, 18, 20, 15, 2, Cp437Row::repeat(19, " ")}};

}  // namespace

void clearBoard(Program& program) {
    drawStripes(program.console, kBoardTextArea);
}

void clearFaceArea(Program& program) {
    drawStripes(program.console, kFaceArea);
}

}  // namespace figgleberry
