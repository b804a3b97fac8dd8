#include "platform/audio/on_demand_tone_player.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/tone_queue.h"

namespace figgleberry {
namespace {

// A sound server that accepts the connection and never answers holds the audio layer for half a
// minute, and one that stops answering holds a stream's start or end for ever; the game plays
// silently instead of waiting for either.
constexpr std::chrono::seconds kLongestWait{1};

// Runs `job` on a thread of its own and waits for it at most kLongestWait: its result, or nothing
// if it is late. A late job keeps what it holds, its result with it, and lets go of them on its
// own thread when it ends.
template <typename Result>
std::optional<Result> finishedInTime(std::function<Result()> job) {
    struct Outcome {
        std::mutex mutex;
        std::condition_variable finished;
        std::optional<Result> result;
    };
    auto outcome = std::make_shared<Outcome>();
    std::thread([outcome, job = std::move(job)]() mutable {
        Result result = job();
        job = nullptr;
        {
            const std::lock_guard lock(outcome->mutex);
            outcome->result = std::move(result);
        }
        outcome->finished.notify_one();
    }).detach();
    std::unique_lock lock(outcome->mutex);
    outcome->finished.wait_for(lock, kLongestWait, [&] { return outcome->result.has_value(); });
    return std::exchange(outcome->result, std::nullopt);
}

}  // namespace

OnDemandTonePlayer::OnDemandTonePlayer(Clock& clock, FindDevice findDevice, std::chrono::nanoseconds idleDelay)
    : clock_(clock), findDevice_(std::move(findDevice)), idleDelay_(idleDelay), worker_([this] { run(); }) {}

OnDemandTonePlayer::~OnDemandTonePlayer() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();  // the worker closed the stream, or left it to a thread that waits for it
    gate_->shut();
}

void OnDemandTonePlayer::attach(ToneQueue& queue) {
    const std::lock_guard lock(mutex_);
    queue_ = &queue;
    synthesizer_.attach(&queue);
    if (silent_) {
        silent_->attach(queue);
    }
}

void OnDemandTonePlayer::detach() {
    const std::lock_guard lock(mutex_);
    queue_ = nullptr;
    synthesizer_.attach(nullptr);
    if (silent_) {
        silent_->detach();
    }
}

void OnDemandTonePlayer::start() {
    {
        const std::lock_guard lock(mutex_);
        if (silent_) {
            silent_->start();
            return;
        }
        if (!open_ || closing_) {
            waitingSince_ = waitingSince_.value_or(clock_.now());
        }
    }
    wake_.notify_one();
}

void OnDemandTonePlayer::silence() {
    const std::lock_guard lock(mutex_);
    if (silent_) {
        silent_->silence();
    }
    synthesizer_.cutOff();
}

int OnDemandTonePlayer::sampleRate() const {
    const std::lock_guard lock(mutex_);
    return synthesizer_.sampleRate();
}

int OnDemandTonePlayer::bufferSamples() const {
    const std::lock_guard lock(mutex_);
    return stream_ ? stream_->bufferSamples() : 0;
}

bool OnDemandTonePlayer::streamOpen() const {
    const std::lock_guard lock(mutex_);
    return open_;
}

void OnDemandTonePlayer::observe(BufferObserver observer) {
    const std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

void OnDemandTonePlayer::run() {
    auto found = finishedInTime<std::shared_ptr<AudioStream>>(
        [find = findDevice_]() -> std::shared_ptr<AudioStream> { return find(); });
    std::unique_lock lock(mutex_);
    if (!found || !*found) {
        fallBackToSilence(lock);
        return;
    }
    stream_ = std::move(*found);
    while (true) {
        wake_.wait(lock, [&] { return stopping_ || closing_ || (!open_ && queue_ != nullptr && queue_->busy()); });
        if (stopping_ || closing_) {
            lock.unlock();
            const bool closed = closeInTime();
            lock.lock();
            if (stopping_) {
                return;
            }
            if (!closed) {
                fallBackToSilence(lock);
                return;
            }
            open_ = false;
            closing_ = false;
            drySince_.reset();
            continue;  // music queued meanwhile opens it again
        }
        lock.unlock();
        const bool opened = openInTime();
        lock.lock();
        if (!opened) {
            fallBackToSilence(lock);
            return;
        }
        open_ = true;
        waitingSince_.reset();
    }
}

// Only the worker changes stream_, so it reads it here without the lock.
bool OnDemandTonePlayer::openInTime() {
    return finishedInTime<bool>([stream = stream_, gate = gate_] {
               return stream->open([gate](std::span<std::int16_t> samples) { gate->render(samples); });
           })
        .value_or(false);
}

bool OnDemandTonePlayer::closeInTime() {
    return finishedInTime<bool>([stream = stream_] {
               stream->close();
               return true;
           })
        .has_value();
}

void OnDemandTonePlayer::render(std::span<std::int16_t> samples) {
    const std::lock_guard lock(mutex_);
    const auto now = clock_.now();
    if (closing_ || queue_ == nullptr || !stream_) {
        std::fill(samples.begin(), samples.end(), std::int16_t{0});
        return;
    }
    if (synthesizer_.sampleRate() != stream_->sampleRate()) {
        synthesizer_ = ToneSynthesizer(stream_->sampleRate());
        synthesizer_.attach(queue_);
    }
    synthesizer_.fill(samples, now);
    if (observer_) {
        observer_(samples, now);
    }
    if (synthesizer_.playing() || queue_->busy()) {
        drySince_.reset();
    } else if (!drySince_) {
        drySince_ = now;
    } else if (now - *drySince_ >= idleDelay_) {
        closing_ = true;
        wake_.notify_one();
    }
}

void OnDemandTonePlayer::RenderGate::render(std::span<std::int16_t> samples) {
    const std::lock_guard lock(mutex_);
    if (player_ != nullptr) {
        player_->render(samples);
    } else {
        std::fill(samples.begin(), samples.end(), std::int16_t{0});
    }
}

void OnDemandTonePlayer::RenderGate::shut() {
    const std::lock_guard lock(mutex_);
    player_ = nullptr;
}

void OnDemandTonePlayer::fallBackToSilence(std::unique_lock<std::mutex>& lock) {
    // Lets go of the audio layer, whose threads would go on waking for nothing; without the lock,
    // as letting go may take a while and the program must not wait for it. A stream left to a late
    // thread is let go of there.
    auto failed = std::move(stream_);
    lock.unlock();
    gate_->shut();
    failed.reset();
    lock.lock();
    if (stopping_) {
        return;
    }
    synthesizer_.attach(nullptr);
    silent_ = std::make_unique<SilentTonePlayer>(clock_);
    if (queue_ != nullptr) {
        silent_->attach(*queue_, waitingSince_.value_or(clock_.now()));
    }
}

}  // namespace figgleberry
