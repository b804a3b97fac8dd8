#pragma once

#include <array>
#include <string_view>

#include "program/program.h"

namespace figgleberry {

struct Praise {
    std::string_view text;
    int column;  // on row 14, under the laughing face
};

// Indexed by the praise number 0 to 25.
extern const std::array<Praise, 26> PraiseTable;

// Picks a praise number with drawOperand(25), so that the first and the last come half as often
// as the others, and prints its text on row 14 in white on green.
void showPraise(Program& program);

}  // namespace figgleberry
