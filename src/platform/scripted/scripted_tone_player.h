#pragma once

#include <chrono>
#include <vector>

#include "platform/scripted/virtual_clock.h"
#include "platform/tone_output.h"
#include "platform/tone_queue.h"

namespace figgleberry {

// One entry as the scripted player sounded it, on the virtual clock. `end` is earlier than
// start + duration when the entry was cut off.
struct PlayedTone {
    ToneEntry entry;
    std::chrono::nanoseconds start;
    std::chrono::nanoseconds end;
};

// Plays the tone queue on the virtual clock: each entry starts the moment the one before it ends,
// however far a wait jumps, and a test reads back everything that sounded. It listens to the clock
// from its construction on, so the clock must not move once the player is gone.
class ScriptedTonePlayer : public ToneOutput {
public:
    explicit ScriptedTonePlayer(VirtualClock& clock);

    void attach(ToneQueue& queue) override;
    void detach() override;
    void start() override;
    void silence() override;

    const std::vector<PlayedTone>& played() const { return played_; }

private:
    void catchUp(std::chrono::nanoseconds now);
    void takeNext(std::chrono::nanoseconds time);

    VirtualClock& clock_;
    ToneQueue* queue_ = nullptr;
    bool playing_ = false;
    std::vector<PlayedTone> played_;
};

}  // namespace figgleberry
