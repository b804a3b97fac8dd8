/*
 * Keeps virtual time as an offset from a starting calendar reading. sleepFor() goes through
 * advanceTo(), which stores the new time and then tells the listeners in the order they were
 * added. localTime() adds the offset to the start.
 */
#include "platform/scripted/virtual_clock.h"

#include <chrono>

namespace figgleberry {

VirtualClock::VirtualClock(CalendarTime start) : start_(start) {}

CalendarTime VirtualClock::localTime() {
    using namespace std::chrono;
    const sys_days startDay = year_month_day{year{start_.year}, month{static_cast<unsigned>(start_.month)},
                                             day{static_cast<unsigned>(start_.day)}};
    const auto startTime =
        hours{start_.hour} + minutes{start_.minute} + seconds{start_.second} + milliseconds{start_.hundredths * 10};
    // Adding on one time line carries into the date: a start of 23:59:59.50 plus 700 ms gives
    // 00:00:00.20 the next day, the 200 ms left over becoming 20 hundredths.
    const auto moment = time_point_cast<milliseconds>(startDay + startTime + duration_cast<milliseconds>(now_.load()));
    const auto today = floor<days>(moment);
    const year_month_day date{today};
    const hh_mm_ss clockTime{moment - today};
    return CalendarTime{static_cast<int>(date.year()),
                        static_cast<int>(static_cast<unsigned>(date.month())),
                        static_cast<int>(static_cast<unsigned>(date.day())),
                        static_cast<int>(clockTime.hours().count()),
                        static_cast<int>(clockTime.minutes().count()),
                        static_cast<int>(clockTime.seconds().count()),
                        static_cast<int>(clockTime.subseconds().count() / 10)};
}

void VirtualClock::sleepFor(std::chrono::nanoseconds duration) {
    advanceTo(now_.load() + duration);
}

void VirtualClock::advanceTo(std::chrono::nanoseconds time) {
    // A time at or before the present one is ignored, so a zero or negative sleep calls no
    // listener.
    if (time > now_.load()) {
        // Stored before the listeners run, so that one calling now() reads the time it was handed.
        now_ = time;
        for (const auto& listener : listeners_) {
            listener(time);
        }
    }
}

void VirtualClock::onAdvance(std::function<void(std::chrono::nanoseconds)> listener) {
    listeners_.push_back(std::move(listener));
}

}  // namespace figgleberry
