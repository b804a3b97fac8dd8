#include "board/frame.h"

#include <array>

#include "board/stripe.h"

namespace figgleberry {
namespace {

// The blue block's background of 8 shows as black: only its upper half is blue.
constexpr std::array kFrame{
    Stripe{1, 21, 1, 6, 0, Cp437Row::repeat(40, "▓")},
    Stripe{2, 19, 2, 2, 0, Cp437Row::repeat(38, "█")},
    Stripe{19, 19, 29, 1, 8, "▀"},
    Stripe{19, 19, 30, 1, 8, "▀"},
    Stripe{19, 19, 31, 1, 8, "▀"},
    Stripe{19, 19, 22, 15, 2, "▬"},
    Stripe{19, 19, 24, 15, 2, "▬"},
    Stripe{19, 19, 26, 15, 2, "▬"},
    Stripe{19, 19, 3, 8, 2, "<Esc> to Exit"},
};

}  // namespace

void drawFrame(Console& console) {
    drawStripes(console, kFrame);
}

}  // namespace figgleberry
