#pragma once

#include <SDL.h>

#include <chrono>
#include <functional>
#include <memory>
#include <span>

#include "platform/clock.h"
#include "platform/synth/tone_synthesizer.h"
#include "platform/tone_output.h"

namespace figgleberry {

// Plays the tone queue on the machine's sound device through SDL's audio callback, which
// synthesises every sample itself: the program's drawing and polling never stretch a note.
class SdlTonePlayer : public ToneOutput {
public:
    // Opens the default sound device (SDL_AUDIODRIVER chooses another driver); nullptr if there is
    // none. Writes nothing to the terminal, whatever SDL or its drivers have to say.
    static std::unique_ptr<SdlTonePlayer> open(Clock& clock);
    ~SdlTonePlayer() override;
    SdlTonePlayer(const SdlTonePlayer&) = delete;
    SdlTonePlayer& operator=(const SdlTonePlayer&) = delete;

    void attach(ToneQueue& queue) override;
    void detach() override;
    void start() override;
    void silence() override;

    int sampleRate() const { return synthesizer_.sampleRate(); }
    int bufferSamples() const { return bufferSamples_; }

    // Called on the audio thread with every buffer just handed to the device and the clock time
    // its first sample was made: how a benchmark sees when sound leaves the program.
    using BufferObserver = std::function<void(std::span<const std::int16_t>, std::chrono::nanoseconds)>;
    void observe(BufferObserver observer);

private:
    explicit SdlTonePlayer(Clock& clock);
    static void fillBuffer(void* player, Uint8* stream, int length);

    Clock& clock_;
    SDL_AudioDeviceID device_ = 0;
    int bufferSamples_ = 0;
    ToneSynthesizer synthesizer_{0};
    BufferObserver observer_;
};

}  // namespace figgleberry
