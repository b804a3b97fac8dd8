#include "platform/audio/silent_tone_player.h"

#include <gtest/gtest.h>

#include "console/speaker.h"
#include "platform/scripted/scripted_display.h"
#include "platform/scripted/scripted_keyboard.h"
#include "platform/system/system_clock.h"

namespace figgleberry {
namespace {

using std::chrono::milliseconds;

// A Console on the machine's clock; the screen and keys are never looked at.
struct RealTimeSpeaker {
    VirtualClock unused;
    ScriptedDisplay display{unused};
    ScriptedKeyboard keys{unused};
    SystemClock clock;
    Console console{display, keys, clock};
    SilentTonePlayer player{clock};
    Speaker speaker{console, player};

    // Waits for the queue to run dry, or gives up after `limit` so that a broken player fails the test.
    bool quietWithin(milliseconds limit) {
        const auto deadline = clock.now() + limit;
        while (speaker.busy() && clock.now() < deadline) {
            console.idle(milliseconds{1});
        }
        return !speaker.busy();
    }
};

TEST(SilentTonePlayer, AForegroundTuneLastsAsLongAsItsMusic) {
    RealTimeSpeaker rig;
    const auto started = rig.clock.now();
    rig.speaker.playTune("MF O4 L16 CDEFG");
    EXPECT_GE(rig.clock.now() - started, std::chrono::microseconds{609375});
    EXPECT_FALSE(rig.speaker.busy());
}

TEST(SilentTonePlayer, BackgroundMusicIsWorkedOffWhileTheProgramGoesOn) {
    RealTimeSpeaker rig;
    rig.speaker.playTune("MB O4 L16 CDEFG");
    EXPECT_TRUE(rig.speaker.busy());
    EXPECT_TRUE(rig.quietWithin(milliseconds{5000}));
}

TEST(SilentTonePlayer, AResetCutsOffTheMusicAndThePlayerGoesOn) {
    RealTimeSpeaker rig;
    rig.speaker.playTune("MB L1 CCCC");
    rig.speaker.reset();
    EXPECT_FALSE(rig.speaker.busy());
    rig.speaker.tone(440, 1.0F);
    EXPECT_TRUE(rig.speaker.busy());
    EXPECT_TRUE(rig.quietWithin(milliseconds{5000}));
}

}  // namespace
}  // namespace figgleberry
