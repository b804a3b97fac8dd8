/*
 * Checks how the console reads keys, waits and tells the time, all on a scripted keyboard and
 * clock. A wait ends at a key that arrives during it, not at one queued before, and the key that
 * ends it is left for pollKey.
 */
#include <gtest/gtest.h>

#include "support/scripted_rig.h"

namespace figgleberry {
namespace {

using namespace std::chrono_literals;
using testing::ScriptedRig;

TEST(ConsoleKeys, PollKeyNeverWaitsAndGivesExtendedKeysAsTwoCharacters) {
    ScriptedRig rig;
    Console& console = rig.program.console;
    EXPECT_EQ(console.pollKey(), "");
    EXPECT_EQ(rig.clock.now(), 0ns);
    rig.keys.pressExtended(0x48, 0ns);  // arrow up
    rig.keys.type("a", 0ns);
    // The length is given because the text starts with a 0 byte, which would otherwise end it at
    // once.
    EXPECT_EQ(console.pollKey(), std::string("\0\x48", 2));
    EXPECT_EQ(console.pollKey(), "a");
    EXPECT_EQ(console.pollKey(), "");
}

// A second has about 18.2 ticks, and the product is rounded to the nearest whole tick: 4 seconds
// are 72.8, so 73, and 1 second is 18.
TEST(ConsoleKeys, SleepCountsWholeTicks) {
    const struct {
        int seconds;
        int ticks;
    } cases[] = {{1, 18}, {5, 91}, {9, 164}, {3, 55}, {4, 73}};
    for (const auto& c : cases) {
        ScriptedRig rig;
        rig.program.console.sleep(c.seconds);
        EXPECT_EQ(rig.clock.now(), c.ticks * kTimerTick) << c.seconds;
    }
}

TEST(ConsoleKeys, AKeyEndsTheWaitAndStaysQueued) {
    ScriptedRig rig;
    rig.keys.type("A", 300ms);
    rig.program.console.sleep(1);
    EXPECT_EQ(rig.clock.now(), 300ms);
    EXPECT_EQ(rig.program.console.pollKey(), "A");
}

TEST(ConsoleKeys, ShiftAloneEndsTheWaitAndQueuesNothing) {
    ScriptedRig rig;
    rig.keys.pressModifier(200ms);
    rig.program.console.sleep(1);
    EXPECT_EQ(rig.clock.now(), 200ms);
    EXPECT_EQ(rig.program.console.pollKey(), "");
}

TEST(ConsoleKeys, KeysQueuedBeforeTheWaitDoNotEndIt) {
    ScriptedRig rig;
    rig.keys.type("x", 0ns);
    rig.program.console.sleep(1);
    EXPECT_EQ(rig.clock.now(), 18 * kTimerTick);
    EXPECT_EQ(rig.program.console.pollKey(), "x");
}

// 0 means no time limit here, not a wait of no length.
TEST(ConsoleKeys, SleepZeroWaitsForAKeyHoweverLong) {
    ScriptedRig rig;
    rig.keys.type("k", 3h);
    rig.program.console.sleep(0);
    EXPECT_EQ(rig.clock.now(), 3h + 0ms);
}

TEST(ConsoleClock, TimeOfDayInSinglePrecisionAndTheDateText) {
    ScriptedRig late({1996, 3, 5, 23, 59, 59, 99});
    // Single precision has steps of 1/128 at this size, so 86399.99 becomes 86399.9921875.
    EXPECT_EQ(late.program.console.timeOfDay(), 86399.9921875f);
    EXPECT_EQ(late.program.console.dateText(), "03-05-1996");
    // 20 ms cross midnight: the time starts again near 0 and the date moves on.
    late.clock.sleepFor(20ms);
    EXPECT_LT(late.program.console.timeOfDay(), 1.0f);
    EXPECT_EQ(late.program.console.dateText(), "03-06-1996");
}

}  // namespace
}  // namespace figgleberry
