#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/clock.h"
#include "platform/synth/tone_synthesizer.h"
#include "platform/tone_output.h"

namespace figgleberry {

// Plays the tone queue through the page's Web Audio, which asks for every buffer of samples and
// gets them from the same synthesizer as the native game's sound device. Where the browser allows
// no sound (no start gesture, or sound blocked), the queue is worked off in silence on timers, in
// real time; once Web Audio runs, the rest of the tune is heard. Nothing is processed while nothing
// plays: the page stops asking when the queue has run dry, and a new tune starts it again.
class WebTonePlayer : public ToneOutput {
public:
    WebTonePlayer(Clock& clock, int sampleRate);
    ~WebTonePlayer() override;
    WebTonePlayer(const WebTonePlayer&) = delete;
    WebTonePlayer& operator=(const WebTonePlayer&) = delete;

    void attach(ToneQueue& queue) override;
    void detach() override;
    void start() override;
    void silence() override;

    // For the page's audio processing: the next `count` samples, or null once the queue has been
    // quiet for a while (the page then stops processing).
    const float* fill(int count);
    // For the page's timer in silence: takes the entries whose time has come.
    void walk();

    // The one player of the page, which the page's callbacks reach.
    static WebTonePlayer* active() { return active_; }

private:
    enum class Mode { Idle, Sounding, Silent };

    void startSounding();

    Clock& clock_;
    ToneSynthesizer synthesizer_;
    ToneQueue* queue_ = nullptr;
    Mode mode_ = Mode::Idle;
    std::vector<std::int16_t> samples_;
    std::vector<float> output_;
    std::chrono::nanoseconds quietFor_{0};
    bool streamStarted_ = false;
    std::chrono::nanoseconds streamStart_{0};
    std::int64_t streamSamples_ = 0;
    bool silentPlaying_ = false;
    std::chrono::nanoseconds silentEnds_{0};
    static WebTonePlayer* active_;
};

}  // namespace figgleberry
