#include "platform/web/web_tone_player.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/tone_queue.h"
#include "platform/web/page_bridge.h"

namespace figgleberry {
namespace {

using namespace std::chrono_literals;

// Long enough that the gaps inside a tune and between the tunes of one reaction never stop the
// processing, short enough that an idle page soon stops waking for audio.
constexpr auto kQuietBeforeStopping = 500ms;

}  // namespace

WebTonePlayer* WebTonePlayer::active_ = nullptr;

WebTonePlayer::WebTonePlayer(Clock& clock, int sampleRate) : clock_(clock), synthesizer_(sampleRate) {
    active_ = this;
}

WebTonePlayer::~WebTonePlayer() {
    active_ = nullptr;
}

void WebTonePlayer::attach(ToneQueue& queue) {
    queue_ = &queue;
    synthesizer_.attach(&queue);
}

void WebTonePlayer::detach() {
    queue_ = nullptr;
    synthesizer_.attach(nullptr);
    silentPlaying_ = false;
    figgleberry_walk_tones_after(-1);
    mode_ = Mode::Idle;
}

void WebTonePlayer::start() {
    if (mode_ != Mode::Idle || queue_ == nullptr) {
        return;
    }
    if (figgleberry_sound_runs() != 0) {
        startSounding();
        return;
    }
    mode_ = Mode::Silent;
    walk();
}

void WebTonePlayer::startSounding() {
    mode_ = Mode::Sounding;
    quietFor_ = {};
    streamStarted_ = false;
}

void WebTonePlayer::silence() {
    synthesizer_.cutOff();
    if (mode_ == Mode::Silent) {
        silentPlaying_ = false;
        figgleberry_walk_tones_after(-1);
        mode_ = Mode::Idle;
    }
}

const float* WebTonePlayer::fill(int count) {
    samples_.resize(static_cast<std::size_t>(count));
    output_.resize(static_cast<std::size_t>(count));
    // The page asks for several buffers ahead at once, so the samples keep their own clock from
    // the moment the first was asked for: each buffer starts where the one before it ended.
    if (!streamStarted_) {
        streamStarted_ = true;
        streamStart_ = clock_.now();
        streamSamples_ = 0;
    }
    synthesizer_.fill(
        samples_, streamStart_ + std::chrono::nanoseconds{streamSamples_ * 1'000'000'000 / synthesizer_.sampleRate()});
    streamSamples_ += count;
    const bool quiet = std::all_of(samples_.begin(), samples_.end(), [](std::int16_t sample) { return sample == 0; });
    if (quiet && (queue_ == nullptr || !queue_->busy())) {
        quietFor_ += std::chrono::nanoseconds{std::int64_t{count} * 1'000'000'000 / synthesizer_.sampleRate()};
        if (quietFor_ >= kQuietBeforeStopping) {
            mode_ = Mode::Idle;
            return nullptr;
        }
    } else {
        quietFor_ = {};
    }
    std::transform(samples_.begin(), samples_.end(), output_.begin(),
                   [](std::int16_t sample) { return static_cast<float>(sample) / 32768.0f; });
    return output_.data();
}

void WebTonePlayer::walk() {
    if (mode_ != Mode::Silent || queue_ == nullptr) {
        return;
    }
    const auto now = clock_.now();
    // Web Audio began to run since (a browser may take a second after the gesture): the next entry
    // and the rest of the tune are heard.
    if (silentPlaying_ && silentEnds_ <= now && figgleberry_sound_runs() != 0) {
        silentPlaying_ = false;
        startSounding();
        return;
    }
    // The next entry starts where the last one ended, not when the timer fired: the music keeps
    // its time however late the page's timer.
    while (true) {
        const auto starts = silentPlaying_ ? silentEnds_ : now;
        const auto next = queue_->take(starts);
        silentPlaying_ = next.has_value();
        if (!next) {
            mode_ = Mode::Idle;
            return;
        }
        silentEnds_ = starts + next->duration;
        if (silentEnds_ > now) {
            figgleberry_walk_tones_after(static_cast<double>((silentEnds_ - now).count()) / 1e6);
            return;
        }
    }
}

}  // namespace figgleberry

extern "C" {

EMSCRIPTEN_KEEPALIVE const float* figgleberry_fill_tones(int count) {
    auto* player = figgleberry::WebTonePlayer::active();
    return player != nullptr ? player->fill(count) : nullptr;
}

EMSCRIPTEN_KEEPALIVE void figgleberry_walk_tones() {
    if (auto* player = figgleberry::WebTonePlayer::active()) {
        player->walk();
    }
}

}  // extern "C"
