#pragma once

#include <chrono>

#include "platform/clock.h"

namespace figgleberry {

// Time that passes only when the program waits: every sleep and every keyboard wait jumps
// straight to its end, so a whole session runs in milliseconds.
class VirtualClock : public Clock {
public:
    // The wall-clock reading at virtual time zero.
    explicit VirtualClock(CalendarTime start = {1996, 3, 5, 10, 0, 0, 0});

    std::chrono::nanoseconds now() override { return now_; }
    CalendarTime localTime() override;
    void sleepFor(std::chrono::nanoseconds duration) override;

    void advanceTo(std::chrono::nanoseconds time);

private:
    CalendarTime start_;
    std::chrono::nanoseconds now_{0};
};

}  // namespace figgleberry
