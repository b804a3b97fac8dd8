#include "platform/audio/silent_tone_player.h"

#include "platform/tone_queue.h"

namespace figgleberry {

SilentTonePlayer::SilentTonePlayer(Clock& clock) : clock_(clock), thread_([this] { run(); }) {}

SilentTonePlayer::~SilentTonePlayer() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SilentTonePlayer::attach(ToneQueue& queue) {
    const std::lock_guard lock(mutex_);
    queue_ = &queue;
    playing_ = false;
}

void SilentTonePlayer::attach(ToneQueue& queue, std::chrono::nanoseconds began) {
    {
        const std::lock_guard lock(mutex_);
        queue_ = &queue;
        // As if an entry had ended then: the next one starts at `began`, not when the thread wakes.
        playing_ = true;
        playingEnds_ = began;
    }
    wake_.notify_one();
}

void SilentTonePlayer::detach() {
    const std::lock_guard lock(mutex_);
    queue_ = nullptr;
    playing_ = false;
}

void SilentTonePlayer::start() {
    // Taking the lock orders this after the player's last look at the queue: no wake-up is lost.
    { const std::lock_guard lock(mutex_); }
    wake_.notify_one();
}

void SilentTonePlayer::silence() {
    {
        const std::lock_guard lock(mutex_);
        playing_ = false;
    }
    wake_.notify_one();
}

void SilentTonePlayer::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (queue_ == nullptr) {
            wake_.wait(lock);
            continue;
        }
        if (playing_) {
            const auto left = playingEnds_ - clock_.now();
            if (left > std::chrono::nanoseconds::zero()) {
                wake_.wait_for(lock, left);
                continue;
            }
        }
        // The next entry starts where the last one ended, not when this thread woke up: the
        // music keeps its time however late the wake-up.
        const auto starts = playing_ ? playingEnds_ : clock_.now();
        const auto next = queue_->take(starts);
        playing_ = next.has_value();
        if (next) {
            playingEnds_ = starts + next->duration;
        } else {
            wake_.wait(lock);
        }
    }
}

}  // namespace figgleberry
