#pragma once

#include "platform/clock.h"

namespace figgleberry {

// The machine's clocks: steady time for waits, local time for the time of day and the date.
class SystemClock : public Clock {
public:
    std::chrono::nanoseconds now() override;
    CalendarTime localTime() override;
    void sleepFor(std::chrono::nanoseconds duration) override;
};

}  // namespace figgleberry
