#include "platform/audio/open_tone_output.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/audio/sdl_tone_player.h"
#include "platform/audio/silent_tone_player.h"

namespace figgleberry {
namespace {

// A sound server that accepts the connection and never answers holds SDL for half a minute; the
// game starts without sound instead of waiting for it.
constexpr std::chrono::seconds kLongestOpen{1};

struct OpenAttempt {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool abandoned = false;
    std::unique_ptr<SdlTonePlayer> player;
};

}  // namespace

std::unique_ptr<ToneOutput> openToneOutput(Clock& clock) {
    auto attempt = std::make_shared<OpenAttempt>();
    std::thread([attempt, &clock] {
        auto player = SdlTonePlayer::open(clock);
        {
            const std::lock_guard lock(attempt->mutex);
            attempt->done = true;
            if (!attempt->abandoned) {
                attempt->player = std::move(player);
            }
        }
        attempt->finished.notify_one();
        // A player that came too late is closed here, when `player` goes.
    }).detach();

    std::unique_lock lock(attempt->mutex);
    attempt->finished.wait_for(lock, kLongestOpen, [&] { return attempt->done; });
    if (attempt->player) {
        return std::move(attempt->player);
    }
    attempt->abandoned = true;
    return std::make_unique<SilentTonePlayer>(clock);
}

}  // namespace figgleberry
