/*
 * Reads time from the system: now() from a steady clock that setting the time of day does not
 * move, localTime() from the real-time clock, converted to the local time zone.
 */
#include "platform/system/system_clock.h"

#include <ctime>
#include <thread>

namespace figgleberry {

std::chrono::nanoseconds SystemClock::now() {
    return std::chrono::steady_clock::now().time_since_epoch();
}

CalendarTime SystemClock::localTime() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    // tm counts years from 1900 and months from 0. Nanoseconds are cut down to hundredths, not
    // rounded: 987,654,321 gives 98.
    return CalendarTime{local.tm_year + 1900,
                        local.tm_mon + 1,
                        local.tm_mday,
                        local.tm_hour,
                        local.tm_min,
                        local.tm_sec,
                        static_cast<int>(now.tv_nsec / 10'000'000)};
}

void SystemClock::sleepFor(std::chrono::nanoseconds duration) {
    if (duration > std::chrono::nanoseconds::zero()) {
        std::this_thread::sleep_for(duration);
    }
}

}  // namespace figgleberry
