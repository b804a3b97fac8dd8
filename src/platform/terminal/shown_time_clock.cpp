/*
 * Reads the machine's time less all finished stand-stills, and returns one frozen value while a
 * stand-still lasts.
 */
#include "platform/terminal/shown_time_clock.h"

namespace figgleberry {

std::chrono::nanoseconds ShownTimeClock::now() {
    return (stoodStillAt_ ? *stoodStillAt_ : machine_.now()) - hidden_;
}

void ShownTimeClock::standStill() {
    // A repeated call keeps the first moment.
    if (!stoodStillAt_) {
        stoodStillAt_ = machine_.now();
    }
}

void ShownTimeClock::goOn() {
    if (stoodStillAt_) {
        hidden_ += machine_.now() - *stoodStillAt_;
        stoodStillAt_.reset();
    }
}

}  // namespace figgleberry
