#pragma once

#include <chrono>
#include <optional>

#include "platform/clock.h"

namespace figgleberry {

// The game's time on a terminal: the machine's steady time less the spans during which the
// terminal was too small to show the game. A question or a reaction that nobody could see is
// not over when the screen comes back; it goes on for the rest of its time. The time of day
// and the date are the machine's.
class ShownTimeClock : public Clock {
public:
    explicit ShownTimeClock(Clock& machine) : machine_(machine) {}

    std::chrono::nanoseconds now() override;
    CalendarTime localTime() override { return machine_.localTime(); }
    void sleepFor(std::chrono::nanoseconds duration) override { machine_.sleepFor(duration); }

    // From now on no time passes, until goOn().
    void standStill();
    void goOn();

private:
    Clock& machine_;
    std::chrono::nanoseconds hidden_{0};
    std::optional<std::chrono::nanoseconds> stoodStillAt_;
};

}  // namespace figgleberry
