#include "platform/synth/tone_synthesizer.h"

#include <algorithm>
#include <cmath>

namespace figgleberry {
namespace {

// About a quarter of full scale: clearly heard, never harsh, and headroom for the device's mixer.
constexpr double kAmplitude = 8000.0;

// The integral of a square wave of period 1 (+1 for the first half cycle, -1 for the second).
double squareIntegral(double phase) {
    const double within = phase - std::floor(phase);
    return within < 0.5 ? within : 1.0 - within;
}

}  // namespace

ToneSynthesizer::ToneSynthesizer(int sampleRate) : sampleRate_(sampleRate) {}

void ToneSynthesizer::attach(ToneQueue* queue) {
    queue_ = queue;
    current_.reset();
}

void ToneSynthesizer::fill(std::span<std::int16_t> samples, std::chrono::nanoseconds start) {
    const auto sampleTime = [&](std::size_t index) {
        return start + std::chrono::nanoseconds{static_cast<std::int64_t>(index) * 1'000'000'000 / sampleRate_};
    };
    if (!current_) {
        takeNext(start);
    }
    for (std::size_t index = 0; index < samples.size(); ++index) {
        while (current_ && samplesLeft_ == 0) {
            takeNext(sampleTime(index));
        }
        if (!current_) {
            std::fill(samples.begin() + static_cast<std::ptrdiff_t>(index), samples.end(), std::int16_t{0});
            return;
        }
        samples[index] = nextSample();
        --samplesLeft_;
    }
}

void ToneSynthesizer::takeNext(std::chrono::nanoseconds time) {
    const bool continuing = current_.has_value();
    current_.reset();
    if (queue_ == nullptr) {
        return;
    }
    current_ = queue_->take(time);
    if (!current_) {
        return;
    }
    if (!continuing) {
        runEnds_ = std::chrono::nanoseconds::zero();
        runSamples_ = 0;
    }
    runEnds_ += current_->duration;
    const std::int64_t endSample = (runEnds_.count() * sampleRate_ + 500'000'000) / 1'000'000'000;
    samplesLeft_ = endSample - runSamples_;
    runSamples_ = endSample;
    // Every note starts at the beginning of a cycle, as a speaker switched on would.
    phase_ = 0.0;
    step_ = static_cast<double>(current_->frequency) / sampleRate_;
}

std::int16_t ToneSynthesizer::nextSample() {
    if (current_->frequency == 0) {
        return 0;
    }
    // The wave's mean over the sample's interval rather than its value at one instant: an edge
    // inside the interval gives a value in between, which keeps most of the aliasing out of the high notes.
    const double mean = (squareIntegral(phase_ + step_) - squareIntegral(phase_)) / step_;
    phase_ += step_;
    phase_ -= std::floor(phase_);
    return static_cast<std::int16_t>(std::lround(kAmplitude * mean));
}

}  // namespace figgleberry
