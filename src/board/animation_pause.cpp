#include "board/animation_pause.h"

#include <algorithm>
#include <chrono>

namespace figgleberry {
namespace {

constexpr float kPauseSeconds = 0.2f;
constexpr float kSecondsPerDay = 86400.0f;

}  // namespace

void animationPause(Console& console) {
    float previous = console.timeOfDay();
    float end = previous + kPauseSeconds;
    while (true) {
        const float now = console.timeOfDay();
        // The time of day falls back to 0 at midnight; an end time past midnight is then one day
        // earlier, or the pause would wait for a reading that never comes. A small step back of a
        // set clock is no midnight and only lengthens the pause by that step.
        if (previous - now > kSecondsPerDay / 2) {
            end -= kSecondsPerDay;
        }
        previous = now;
        if (now >= end) {
            return;
        }
        const auto remaining = std::chrono::ceil<std::chrono::nanoseconds>(std::chrono::duration<float>(end - now));
        console.idle(std::min(remaining, kTimerTick));
    }
}

}  // namespace figgleberry
