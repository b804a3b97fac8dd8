/*
 * Takes entries off the attached queue as virtual time passes and records when each began and
 * ended. start() takes the first; after that the clock's listener calls catchUp() for the rest.
 * While playing_ is true, the last record in played_ is the entry now sounding.
 */
#include "platform/scripted/scripted_tone_player.h"

namespace figgleberry {

ScriptedTonePlayer::ScriptedTonePlayer(VirtualClock& clock) : clock_(clock) {
    clock_.onAdvance([this](std::chrono::nanoseconds now) { catchUp(now); });
}

void ScriptedTonePlayer::attach(ToneQueue& queue) {
    queue_ = &queue;
    playing_ = false;
}

void ScriptedTonePlayer::detach() {
    queue_ = nullptr;
    playing_ = false;
}

void ScriptedTonePlayer::start() {
    if (queue_ && !playing_) {
        takeNext(clock_.now());
    }
}

void ScriptedTonePlayer::silence() {
    if (playing_) {
        played_.back().end = clock_.now();
        playing_ = false;
    }
}

void ScriptedTonePlayer::catchUp(std::chrono::nanoseconds now) {
    while (queue_ && playing_ && played_.back().end <= now) {
        // The next entry starts at the old one's end, not at now: after a jump from 0 to 250 ms,
        // 100 ms entries start at 0, 100 and 200.
        takeNext(played_.back().end);
    }
}

void ScriptedTonePlayer::takeNext(std::chrono::nanoseconds time) {
    const auto next = queue_->take(time);
    playing_ = next.has_value();
    if (next) {
        played_.push_back(PlayedTone{*next, time, time + next->duration});
    }
}

}  // namespace figgleberry
