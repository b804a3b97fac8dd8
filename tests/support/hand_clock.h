#pragma once

#include <chrono>

#include "platform/clock.h"

namespace figgleberry {

// A machine clock a test moves by hand: `now_` is the time, and a sleep only adds to it.
class HandClock : public Clock {
public:
    explicit HandClock(std::chrono::nanoseconds start = std::chrono::nanoseconds::zero()) : now_(start) {}

    std::chrono::nanoseconds now() override { return now_; }
    CalendarTime localTime() override { return {2026, 12, 25, 7, 0, 0, 0}; }
    void sleepFor(std::chrono::nanoseconds duration) override { now_ += duration; }

    std::chrono::nanoseconds now_;
};

}  // namespace figgleberry
