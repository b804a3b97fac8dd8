#pragma once

#include <array>
#include <cstdint>

namespace figgleberry {

// The program's one pseudo-random source: xoshiro256** seeded through splitmix64. Every value is
// a multiple of 2^-53 in [0, 1), so that a caller can recover the exact integer behind it.
class RandomSource {
public:
    RandomSource();

    void seed(std::uint64_t seed);
    // k / 2^53 for a fresh 53-bit k: 0 <= u < 1, and u = 1 never occurs.
    double next();

private:
    std::uint64_t nextBits();

    std::array<std::uint64_t, 4> state_{};
};

}  // namespace figgleberry
