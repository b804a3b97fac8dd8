/*
 * Checks when tunes and tones sound and how long the calls that queue them block, to the exact
 * nanosecond. Playing a tune or tone fills the speaker's queue, waits on the rig's clock if the
 * mode calls for it, and leaves the started entries in a list with their start and end times. The
 * tests compare that list and the clock with worked-out times; the last one swaps in an output
 * that takes nothing.
 */
#include "console/speaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "console/device_error.h"
#include "flow/leave_program.h"
#include "support/scripted_rig.h"

namespace figgleberry {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

class SpeakerTest : public ::testing::Test {
protected:
    Speaker& speaker() { return rig.program.speaker; }
    nanoseconds now() { return rig.clock.now(); }
    // A reference to the live list: entries join it as they start, so take an element of it after
    // the clock has moved on.
    const std::vector<PlayedTone>& played() { return rig.tones.played(); }
    // Lets the program go on for a while, as drawing and key polling do.
    void elapse(nanoseconds time) { rig.program.console.idle(time); }

    testing::ScriptedRig rig;
};

TEST_F(SpeakerTest, AForegroundTuneReturnsWhenItsLastNoteHasSounded) {
    speaker().playTune("MF O4 L16 CDEFG");
    // A sixteenth here takes 125 ms, 109.375 ms of sound and a 15.625 ms gap: 5 x 125 less the
    // last gap is 609.375 ms. That gap has just begun, which makes it the tenth entry.
    EXPECT_EQ(now(), microseconds{609375});
    ASSERT_EQ(played().size(), 10U);
    EXPECT_EQ(played().back().entry, (ToneEntry{false, 0, microseconds{15625}}));
    EXPECT_EQ(played().back().start, now());
    EXPECT_TRUE(!speaker().busy());
}

TEST_F(SpeakerTest, ABackgroundTuneReturnsAtOnceAndFollowsWithoutAPause) {
    speaker().playTune("MF O4 L16 CDEFG");
    const auto returned = now();
    speaker().playTune("MB AB P16 O5 L8C");
    EXPECT_EQ(now(), returned);
    EXPECT_TRUE(speaker().busy());

    elapse(milliseconds{2000});
    // Ten entries from the first tune and seven from the second: A, B and C with a gap after each,
    // and the pause.
    ASSERT_EQ(played().size(), 17U);
    for (std::size_t index = 1; index < played().size(); ++index) {
        EXPECT_EQ(played()[index].start, played()[index - 1].end) << index;
    }
    EXPECT_EQ(played()[10].entry.frequency, 1760);
    // The first tune's final gap still runs its course, so A starts at 625 ms although the call
    // returned at 609.375 ms.
    EXPECT_EQ(played()[10].start, microseconds{625000});
    EXPECT_EQ(played().back().end, microseconds{1250000});
    EXPECT_FALSE(speaker().busy());
}

TEST_F(SpeakerTest, AForegroundTuneBehindQueuedMusicWaitsForAllOfIt) {
    speaker().playTune("MB O4 L4 C");
    speaker().playTune("MF L16 D");
    EXPECT_EQ(now(), microseconds{500000 + 109375});
    EXPECT_EQ(played().back().entry, (ToneEntry{false, 0, microseconds{15625}}));
}

TEST_F(SpeakerTest, AToneBehindBackgroundMusicSoundsAfterItAndDoesNotWait) {
    speaker().playTune("MF O4 L16 CDEFGAB");
    speaker().playTune("MB P16 O5 L8C");
    const auto returned = now();
    speaker().tone(150, 8.0F);
    EXPECT_EQ(now(), returned);

    elapse(milliseconds{3000});
    const PlayedTone& tone = played().back();
    EXPECT_EQ(tone.entry, (ToneEntry{true, 150, nanoseconds{439'403'952}}));
    // Seven sixteenths make 875 ms; the pause (125 ms) and the eighth (250 ms) add 375 ms.
    EXPECT_EQ(tone.start, microseconds{875000 + 375000});
}

TEST_F(SpeakerTest, AToneInForegroundModeWaitsForTheMusicBeforeIt) {
    speaker().tone(150, 8.0F);
    EXPECT_EQ(now(), nanoseconds{0});
    speaker().tone(300, 1.0F);
    // The second call waits for the first tone's eight ticks, about 54.925 ms apiece, but not for
    // its own sound.
    EXPECT_EQ(now(), nanoseconds{439'403'952});
    ASSERT_EQ(played().size(), 2U);
    EXPECT_EQ(played()[1].entry.frequency, 300);
    EXPECT_EQ(played()[1].start, now());
}

TEST_F(SpeakerTest, AResetCutsOffTheMusicAndRestoresTheInitialSettings) {
    speaker().playTune("MB O5 L8 CDEFGAB");
    elapse(milliseconds{300});
    speaker().reset();
    EXPECT_FALSE(speaker().busy());
    // An eighth takes 250 ms, so the second note is sounding at 300 ms and its recorded end is cut
    // to that moment.
    EXPECT_EQ(played().back().end, milliseconds{300});
    EXPECT_EQ(speaker().settings(), TuneSettings{});

    const auto heard = played().size();
    elapse(milliseconds{3000});
    EXPECT_EQ(played().size(), heard);

    speaker().playTune("MB AB");
    // Octave 4 and quarter notes are back: 500 ms, of which 437.5 ms sound. B is still queued, so
    // A is the last entry.
    EXPECT_EQ(played().back().entry, (ToneEntry{true, 1760, microseconds{437500}}));
    EXPECT_EQ(played().back().start, now());
}

TEST_F(SpeakerTest, ChangingUserSilencesTheSpeaker) {
    speaker().playTune("MB O5 L8 CDEFGAB");
    resetProgramState(rig.program);
    EXPECT_FALSE(speaker().busy());
    EXPECT_EQ(speaker().settings(), TuneSettings{});
}

TEST_F(SpeakerTest, AToneOfNoDurationSilencesAndEmptiesTheQueue) {
    speaker().playTune("MB O5 L8 CDEFGAB");
    elapse(milliseconds{100});
    speaker().tone(440, 0.0F);
    EXPECT_FALSE(speaker().busy());
    EXPECT_EQ(played().back().end, milliseconds{100});
    // Unlike a reset, the cut-off leaves the tune's settings as they were.
    EXPECT_EQ(speaker().settings().octave, 5);
}

TEST_F(SpeakerTest, ToneArgumentsOutOfRangeRaiseFive) {
    struct {
        int frequency;
        float ticks;
    } const cases[] = {
        {36, 8.0F},
        {1, 8.0F},
        {-150, 8.0F},
        {32768, 8.0F},
        {150, -0.5F},
        {150, 65536.0F},
        {150, std::numeric_limits<float>::quiet_NaN()},
    };
    for (const auto& c : cases) {
        try {
            speaker().tone(c.frequency, c.ticks);
            ADD_FAILURE() << c.frequency << " Hz for " << c.ticks << " ticks was queued";
        } catch (const DeviceError& error) {
            EXPECT_EQ(error.number(), ErrorNumber::IllegalFunctionCall);
        }
    }
    EXPECT_TRUE(played().empty());
}

TEST_F(SpeakerTest, TheEdgesOfTheToneRangeAreAccepted) {
    // Background mode keeps the later tones from waiting; the second one alone lasts about an
    // hour.
    speaker().playTune("MB");
    speaker().tone(37, 1.0F);
    speaker().tone(32767, 65535.0F);
    speaker().tone(0, 1.0F);
    elapse(milliseconds{100});
    // At 100 ms the 55 ms tone is over and the second is sounding, with the third still behind it.
    ASSERT_EQ(played().size(), 2U);
    EXPECT_EQ(played()[0].entry.frequency, 37);
    EXPECT_EQ(played()[1].entry.frequency, 32767);
}

TEST_F(SpeakerTest, AMalformedTuneRaisesFiveAndQueuesNothing) {
    try {
        speaker().playTune("MB O4 CDE Q");
        ADD_FAILURE() << "the tune was played";
    } catch (const DeviceError& error) {
        EXPECT_EQ(error.number(), ErrorNumber::IllegalFunctionCall);
    }
    EXPECT_TRUE(played().empty());
    // The commands ahead of the bad Q leave no trace either.
    EXPECT_EQ(speaker().settings(), TuneSettings{});
}

// A sound path that has not started yet: it takes nothing from the queue.
struct StalledOutput : ToneOutput {
    void attach(ToneQueue&) override {}
    void detach() override {}
    void start() override {}
    void silence() override {}
};

TEST_F(SpeakerTest, ASoundPathThatStartsLateDelaysTheMusicNotTheProgram) {
    StalledOutput stalled;
    Speaker late(rig.program.console, stalled);
    late.playTune("MF O4 L16 CDEFG");
    // The music's 609.375 ms to its last note's end, and 30 ms for the path to start.
    EXPECT_EQ(now(), microseconds{609375 + 30000});
    EXPECT_TRUE(late.busy()) << "the notes were dropped instead of waiting for the path";
    late.playTune("MF O4 L16 C");
    // The first tune is still queued whole, so its full 625 ms, last gap included, counts again
    // before the new note's 109.375 ms and another 30 ms allowance.
    EXPECT_EQ(now(), microseconds{639375 + 625000 + 109375 + 30000}) << "the second tune did not wait behind the first";
}

}  // namespace
}  // namespace figgleberry
