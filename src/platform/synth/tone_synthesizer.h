#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/tone_queue.h"

namespace figgleberry {

// Turns the tone queue into 16-bit mono samples. Entries are taken sample by sample, so each lasts
// its duration to the nearest sample, and the boundaries of back-to-back entries are placed on
// their exact ideal times, so rounding never adds up along a tune.
class ToneSynthesizer {
public:
    explicit ToneSynthesizer(int sampleRate);

    // Which queue to play; nullptr stops playing. Drops the entry being played.
    void attach(ToneQueue* queue);
    // Fills `samples`, the first of which sounds at `start` on the program's clock.
    void fill(std::span<std::int16_t> samples, std::chrono::nanoseconds start);
    // Drops the entry being played: the queue was emptied under it.
    void cutOff() { current_.reset(); }

    int sampleRate() const { return sampleRate_; }
    // An entry was still sounding at the end of the last fill: the queue has not run dry.
    bool playing() const { return current_.has_value(); }

private:
    void takeNext(std::chrono::nanoseconds time);
    std::int16_t nextSample();

    int sampleRate_;
    ToneQueue* queue_ = nullptr;
    std::optional<ToneEntry> current_;
    std::int64_t samplesLeft_ = 0;
    // Where the current entry ends, from the start of this run of back-to-back entries.
    std::chrono::nanoseconds runEnds_{0};
    std::int64_t runSamples_ = 0;
    double phase_ = 0.0;  // in cycles, 0 to 1
    double step_ = 0.0;   // cycles per sample
};

}  // namespace figgleberry
