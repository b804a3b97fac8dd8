#include "program/random_source.h"

namespace figgleberry {
namespace {

constexpr std::uint64_t rotateLeft(std::uint64_t value, int shift) {
    return (value << shift) | (value >> (64 - shift));
}

std::uint64_t splitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

RandomSource::RandomSource() {
    seed(0);
}

void RandomSource::seed(std::uint64_t seed) {
    // splitmix64 spreads even a small seed over all 256 bits and never yields the all-zero state.
    for (auto& word : state_) {
        word = splitMix(seed);
    }
}

std::uint64_t RandomSource::nextBits() {
    const std::uint64_t result = rotateLeft(state_[1] * 5, 7) * 9;
    const std::uint64_t shifted = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= shifted;
    state_[3] = rotateLeft(state_[3], 45);
    return result;
}

double RandomSource::next() {
    // The top 53 bits fill a double's mantissa exactly: the quotient is exact and below 1.
    return static_cast<double>(nextBits() >> 11) * 0x1p-53;
}

}  // namespace figgleberry
