#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace figgleberry::testing {

// One stretch of a recording: a run of sound, or of silence (exact zero samples).
struct SoundSpan {
    bool sounding = false;
    std::size_t firstSample = 0;
    std::size_t samples = 0;
    double hertz = 0.0;  // for a sounding span: cycles per second between its first and last rising edge

    double milliseconds(int sampleRate) const { return 1000.0 * static_cast<double>(samples) / sampleRate; }
};

// The 16-bit mono samples SDL's disk driver wrote.
std::vector<std::int16_t> readRecording(const std::filesystem::path& file);

// Cuts a recording into alternating spans. A silence is at least `shortestSilence` zero samples in
// a row, so that a wave passing through zero inside a note does not end it.
std::vector<SoundSpan> splitRecording(const std::vector<std::int16_t>& samples, int sampleRate,
                                      std::size_t shortestSilence = 16);

}  // namespace figgleberry::testing
