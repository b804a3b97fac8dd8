#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <vector>

#include "platform/clock.h"

namespace figgleberry {

// Time that passes only when the program waits: every sleep and every keyboard wait jumps
// straight to its end, so a whole session runs in milliseconds.
class VirtualClock : public Clock {
public:
    // The wall-clock reading at virtual time zero.
    explicit VirtualClock(CalendarTime start = {1996, 3, 5, 10, 0, 0, 0});

    std::chrono::nanoseconds now() override { return now_.load(); }
    CalendarTime localTime() override;
    void sleepFor(std::chrono::nanoseconds duration) override;

    void advanceTo(std::chrono::nanoseconds time);
    // Called after every step forward, with the new time: how a scripted device keeps up with time.
    void onAdvance(std::function<void(std::chrono::nanoseconds)> listener);

private:
    CalendarTime start_;
    // Read by a sound player's threads as well as the program's, which alone moves it on.
    std::atomic<std::chrono::nanoseconds> now_{std::chrono::nanoseconds{0}};
    std::vector<std::function<void(std::chrono::nanoseconds)>> listeners_;
};

}  // namespace figgleberry
