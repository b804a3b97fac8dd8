#pragma once

#include <array>
#include <cstdint>

namespace figgleberry {

struct DivisionFact {
    std::int16_t dividend = 0;
    std::int16_t divisor = 0;
};

// The 81 division facts, grouped by divisor 1 to 9, each group's quotients rising from 1 to 9.
using DivisionTable = std::array<DivisionFact, 81>;

}  // namespace figgleberry
