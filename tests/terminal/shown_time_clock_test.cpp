/*
 * Steps a hand-driven machine clock and checks that the shown clock leaves out the time it stood
 * still.
 */
#include "platform/terminal/shown_time_clock.h"

#include <gtest/gtest.h>

#include "support/hand_clock.h"

namespace figgleberry {
namespace {

using namespace std::chrono_literals;

// Before the sleep the machine gains 2 + 7 + 1 + 3 + 4 = 17 s, of which 7 + 1 + 4 pass standing
// still, leaving 5 s shown.
TEST(ShownTimeClock, NoTimePassesWhileItStandsStillAndTheRestRunsOnAfter) {
    HandClock machine{100s};
    ShownTimeClock shown(machine);
    const auto start = shown.now();
    machine.now_ += 2s;
    shown.standStill();
    machine.now_ += 7s;
    EXPECT_EQ(shown.now() - start, 2s);
    shown.standStill();  // a second request while standing still changes nothing
    machine.now_ += 1s;
    shown.goOn();
    EXPECT_EQ(shown.now() - start, 2s);
    machine.now_ += 3s;
    EXPECT_EQ(shown.now() - start, 5s);
    shown.goOn();  // going on while running changes nothing
    shown.standStill();
    machine.now_ += 4s;
    shown.goOn();
    EXPECT_EQ(shown.now() - start, 5s);
    shown.sleepFor(1s);
    EXPECT_EQ(shown.now() - start, 6s);
}

}  // namespace
}  // namespace figgleberry
