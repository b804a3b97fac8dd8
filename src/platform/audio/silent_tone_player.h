#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/clock.h"
#include "platform/tone_output.h"

namespace figgleberry {

// For a machine without a sound device: works the queue off in real time on a thread of its own,
// without a sound, so foreground music still takes as long as it would if it were heard.
class SilentTonePlayer : public ToneOutput {
public:
    explicit SilentTonePlayer(Clock& clock);
    ~SilentTonePlayer() override;
    SilentTonePlayer(const SilentTonePlayer&) = delete;
    SilentTonePlayer& operator=(const SilentTonePlayer&) = delete;

    void attach(ToneQueue& queue) override;
    // Works `queue` off as if its music had begun at `began`, which may be past: for a player that
    // takes over music another could not play, so that it still ends on time.
    void attach(ToneQueue& queue, std::chrono::nanoseconds began);
    void detach() override;
    void start() override;
    void silence() override;

private:
    void run();

    Clock& clock_;
    std::mutex mutex_;
    std::condition_variable wake_;
    ToneQueue* queue_ = nullptr;
    bool playing_ = false;
    bool stopping_ = false;
    std::chrono::nanoseconds playingEnds_{0};
    std::thread thread_;
};

}  // namespace figgleberry
