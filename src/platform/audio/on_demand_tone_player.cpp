#include "platform/audio/on_demand_tone_player.h"

#include <algorithm>

#include "platform/tone_queue.h"

namespace figgleberry {
namespace {

// A sound server that accepts the connection and never answers holds the audio layer for half a
// minute; the game plays silently instead of waiting for it.
constexpr std::chrono::seconds kLongestSearch{1};

struct Search {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::unique_ptr<AudioStream> stream;
};

}  // namespace

OnDemandTonePlayer::OnDemandTonePlayer(Clock& clock, FindDevice findDevice, std::chrono::nanoseconds idleDelay)
    : clock_(clock), findDevice_(std::move(findDevice)), idleDelay_(idleDelay), worker_([this] { run(); }) {}

OnDemandTonePlayer::~OnDemandTonePlayer() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
    stream_.reset();  // closes the stream and lets go of the audio layer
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
    auto stream = findDeviceInTime();
    std::unique_lock lock(mutex_);
    if (!stream) {
        fallBackToSilence(lock);
        return;
    }
    stream_ = std::move(stream);
    while (true) {
        wake_.wait(lock, [&] { return stopping_ || closing_ || (!open_ && queue_ != nullptr && queue_->busy()); });
        if (stopping_) {
            return;
        }
        if (closing_) {
            lock.unlock();
            stream_->close();
            lock.lock();
            open_ = false;
            closing_ = false;
            drySince_.reset();
            continue;  // music queued meanwhile opens it again
        }
        lock.unlock();
        const bool opened = stream_->open([this](std::span<std::int16_t> samples) { render(samples); });
        lock.lock();
        if (!opened) {
            fallBackToSilence(lock);
            return;
        }
        open_ = true;
        waitingSince_.reset();
    }
}

std::unique_ptr<AudioStream> OnDemandTonePlayer::findDeviceInTime() {
    auto search = std::make_shared<Search>();
    std::thread([search, findDevice = findDevice_] {
        auto stream = findDevice();
        {
            const std::lock_guard lock(search->mutex);
            search->done = true;
            search->stream = std::move(stream);
        }
        search->finished.notify_one();
    }).detach();
    std::unique_lock lock(search->mutex);
    search->finished.wait_for(lock, kLongestSearch, [&] { return search->done; });
    // A device found too late stays with the search and is let go of when its thread ends.
    return std::move(search->stream);
}

void OnDemandTonePlayer::render(std::span<std::int16_t> samples) {
    const std::lock_guard lock(mutex_);
    const auto now = clock_.now();
    if (closing_ || queue_ == nullptr) {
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

void OnDemandTonePlayer::fallBackToSilence(std::unique_lock<std::mutex>& lock) {
    // Lets go of the audio layer, whose threads would go on waking for nothing; without the lock,
    // as letting go may take a while and the program must not wait for it.
    auto failed = std::move(stream_);
    lock.unlock();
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
