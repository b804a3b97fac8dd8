#include "platform/web/web_tone_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "platform/tone_queue.h"
#include "support/hand_clock.h"

// The page, as the player sees it: whether Web Audio runs, and the timer it asks for.
namespace {
int soundRuns = 0;
double walkRequestedAfter = -1;
}  // namespace

extern "C" {
int figgleberry_sound_runs() {
    return soundRuns;
}
void figgleberry_walk_tones_after(double milliseconds) {
    walkRequestedAfter = milliseconds;
}
}

namespace figgleberry {
namespace {

using namespace std::chrono_literals;

constexpr int kRate = 8000;

class WebTonePlayerTest : public testing::Test {
protected:
    void SetUp() override {
        soundRuns = 0;
        walkRequestedAfter = -1;
        player.attach(queue);
    }
    void TearDown() override { player.detach(); }

    void queueTones(std::initializer_list<std::chrono::milliseconds> durations) {
        for (const auto duration : durations) {
            const ToneEntry entry{true, 440, duration};
            queue.append(std::span(&entry, 1));
        }
        player.start();
    }

    HandClock clock;
    ToneQueue queue;
    WebTonePlayer player{clock, kRate};
};

// The page's timer fires late, past the ends of several tones: each still starts where the one
// before it ended, so the music ends when it would have ended on time.
TEST_F(WebTonePlayerTest, SilentTonesKeepTheirTimeWhenTheTimerIsLate) {
    clock.now_ = 1000ms;
    queueTones({100ms, 100ms, 100ms});
    EXPECT_DOUBLE_EQ(walkRequestedAfter, 100.0);
    EXPECT_EQ(queue.timeUntilQuiet(1000ms), 300ms);

    struct {
        std::chrono::milliseconds firesAt;
        double nextWalkAfter;
        std::chrono::milliseconds quietAfter;
    } const late[] = {
        {1250ms, 50.0, 50ms},  // past the first two tones' ends: the third started at 1200
        {1330ms, -1.0, 0ms},   // past the last: nothing is left to walk
    };
    for (const auto& fire : late) {
        clock.now_ = fire.firesAt;
        walkRequestedAfter = -1;
        player.walk();
        EXPECT_DOUBLE_EQ(walkRequestedAfter, fire.nextWalkAfter) << fire.firesAt.count();
        EXPECT_EQ(queue.timeUntilQuiet(fire.firesAt), fire.quietAfter) << fire.firesAt.count();
    }
    EXPECT_FALSE(queue.busy());
}

// Web Audio began to run while a tune was walked in silence (a browser slow to start it): the rest
// of the tune sounds, from the entry after the one that was walked.
TEST_F(WebTonePlayerTest, SoundTakesOverATuneWalkedInSilence) {
    queueTones({100ms, 50ms});
    soundRuns = 1;
    clock.now_ = 100ms;
    player.walk();
    EXPECT_EQ(queue.timeUntilQuiet(100ms), 50ms);

    const float* samples = player.fill(kRate / 10);
    ASSERT_NE(samples, nullptr);
    // The second tone, 50 ms of 440 Hz at 8 kHz: 400 samples of sound, then silence.
    const auto sounding = std::count_if(samples, samples + kRate / 10, [](float sample) { return sample != 0.0f; });
    EXPECT_GT(sounding, 380);
    EXPECT_LE(sounding, 400);
    EXPECT_FALSE(queue.busy());
}

// Samples are made ahead of the moment they are heard, several buffers at once: the queue's times
// follow the samples, not the moments the page asked for them.
TEST_F(WebTonePlayerTest, SoundedTonesEndOnTheSampleClock) {
    soundRuns = 1;
    clock.now_ = 2000ms;
    queueTones({30ms, 30ms});
    for (int buffer = 0; buffer < 4; ++buffer) {
        ASSERT_NE(player.fill(kRate / 100), nullptr);  // 10 ms each, asked at the same moment
    }
    // Made up to 2040 ms: the second tone started at 2030 and ends at 2060.
    EXPECT_EQ(queue.timeUntilQuiet(2000ms), 60ms);
}

// Once the queue has been quiet for a while the page is told to stop asking.
TEST_F(WebTonePlayerTest, SoundStopsAfterAQuietHalfSecond) {
    soundRuns = 1;
    queueTones({10ms});
    int buffers = 0;
    while (player.fill(kRate / 100) != nullptr) {
        ASSERT_LT(++buffers, 100);
    }
    EXPECT_EQ(buffers, 50);  // 10 ms of tone and 490 ms of quiet are played; the next quiet stops
}

}  // namespace
}  // namespace figgleberry
