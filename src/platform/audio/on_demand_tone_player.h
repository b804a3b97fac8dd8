#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>

#include "platform/audio/audio_stream.h"
#include "platform/audio/silent_tone_player.h"
#include "platform/clock.h"
#include "platform/synth/tone_synthesizer.h"
#include "platform/tone_output.h"

namespace figgleberry {

// Plays the tone queue through a sound device's stream that is open only while there is sound:
// once the queue has stayed dry for `idleDelay` the stream is closed, so that at a prompt neither
// the game nor a sound server wakes, and the next tune opens it again. A tune's entries wait in
// the queue until the stream plays them, so none is lost or cut by a stop, and every note lasts
// its samples from the moment its first one is made.
//
// The device is looked for on a thread of its own from construction on, so the first screen never
// waits for it. With no device, or one that takes longer than a second to be found, to open or to
// close a stream (a sound server that stopped answering), or that fails later, the silent player
// takes over from the time the music waiting for the device was queued, and the device is left to
// the thread that waits for it.
class OnDemandTonePlayer : public ToneOutput {
public:
    // Finds the device and starts its audio layer; nullptr if there is none. Runs on a thread of
    // its own and must not touch the player: one that comes too late outlives it.
    using FindDevice = std::function<std::unique_ptr<AudioStream>()>;
    static constexpr std::chrono::seconds kIdleDelay{1};

    OnDemandTonePlayer(Clock& clock, FindDevice findDevice, std::chrono::nanoseconds idleDelay = kIdleDelay);
    ~OnDemandTonePlayer() override;
    OnDemandTonePlayer(const OnDemandTonePlayer&) = delete;
    OnDemandTonePlayer& operator=(const OnDemandTonePlayer&) = delete;

    void attach(ToneQueue& queue) override;
    void detach() override;
    void start() override;
    void silence() override;

    // Of the stream last opened; 0 before the first.
    int sampleRate() const;
    int bufferSamples() const;
    // Whether the music goes to a device (false: to the silent player, or not yet decided).
    bool streamOpen() const;

    // Called on the device's thread with every buffer just made and the clock time its first
    // sample was made: how a benchmark sees when sound leaves the program.
    using BufferObserver = std::function<void(std::span<const std::int16_t>, std::chrono::nanoseconds)>;
    void observe(BufferObserver observer);

private:
    // What the device's thread calls with each buffer: the player, until the player has given up
    // on the stream or ends; silence after that, for a stream that opened too late.
    class RenderGate {
    public:
        explicit RenderGate(OnDemandTonePlayer& player) : player_(&player) {}
        void render(std::span<std::int16_t> samples);
        void shut();

    private:
        std::mutex mutex_;
        OnDemandTonePlayer* player_;
    };

    void run();
    bool openInTime();
    bool closeInTime();
    void render(std::span<std::int16_t> samples);
    void fallBackToSilence(std::unique_lock<std::mutex>& lock);

    Clock& clock_;
    const FindDevice findDevice_;
    const std::chrono::nanoseconds idleDelay_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    ToneQueue* queue_ = nullptr;
    // Shared with a thread that opens or closes it: one that is late keeps it.
    std::shared_ptr<AudioStream> stream_;
    const std::shared_ptr<RenderGate> gate_ = std::make_shared<RenderGate>(*this);
    ToneSynthesizer synthesizer_{0};
    bool open_ = false;
    // The queue stayed dry long enough: the device gets silence and the queue is left alone until
    // the stream is closed, so that no note starts in a stream about to end.
    bool closing_ = false;
    bool stopping_ = false;
    std::optional<std::chrono::nanoseconds> drySince_;
    // When music first waited for a stream that was not open: where the silent player starts.
    std::optional<std::chrono::nanoseconds> waitingSince_;
    std::unique_ptr<SilentTonePlayer> silent_;
    BufferObserver observer_;
    std::thread worker_;
};

}  // namespace figgleberry
