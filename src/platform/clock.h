#pragma once

#include <chrono>

namespace figgleberry {

struct CalendarTime {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int hundredths = 0;
};

// Porting seam for time. now() is monotonic and drives every wait and the tone queue;
// localTime() is the wall clock for the time of day and the date. A virtual clock lets a test
// jump straight to the next deadline, so sleepFor() must be the only way the program idles
// apart from Keyboard::nextKey().
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::nanoseconds now() = 0;
    virtual CalendarTime localTime() = 0;
    virtual void sleepFor(std::chrono::nanoseconds duration) = 0;
};

}  // namespace figgleberry
