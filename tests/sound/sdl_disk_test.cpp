#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "console/speaker.h"
#include "platform/audio/on_demand_tone_player.h"
#include "platform/audio/sdl_audio_stream.h"
#include "platform/scripted/scripted_display.h"
#include "platform/scripted/scripted_keyboard.h"
#include "platform/system/system_clock.h"
#include "support/scripted_rig.h"
#include "support/sound_recording.h"

namespace figgleberry {
namespace {

using std::chrono::milliseconds;

struct Expected {
    bool sounding;
    double hertz;  // 0 for a silence
    double milliseconds;
    bool atLeast;  // the silence after a pair runs on until the next one
};

constexpr Expected sound(double hertz, double length) {
    return {true, hertz, length, false};
}
constexpr Expected silence(double length) {
    return {false, 0.0, length, false};
}
constexpr Expected silenceAfterPair() {
    return {false, 0.0, 31.25, true};
}

// What the opening pair and the right-answer pair must sound like, one after the other: a note's
// gap runs into the pause that follows it.
const std::vector<Expected> kOpeningThenRightAnswer{
    sound(1047, 109.375), silence(15.625),      sound(1175, 109.375), silence(15.625),      sound(1319, 109.375),
    silence(15.625),      sound(1397, 109.375), silence(15.625),      sound(1568, 109.375), silence(15.625),
    sound(1760, 109.375), silence(15.625),      sound(1976, 109.375), silence(140.625),     sound(2093, 218.75),
    silenceAfterPair(),   sound(1047, 109.375), silence(15.625),      sound(1175, 109.375), silence(15.625),
    sound(1319, 109.375), silence(15.625),      sound(1397, 109.375), silence(15.625),      sound(1568, 109.375),
    silence(15.625),      sound(1760, 109.375), silence(15.625),      sound(1976, 109.375), silence(140.625),
    sound(2093, 218.75),  silenceAfterPair(),
};

TEST(SdlAudioStream, TheRecordedTunesHaveTheirFrequenciesLengthsAndSilences) {
    testing::TemporaryFolder folder;
    const auto file = folder.path() / "speaker.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);

    VirtualClock unused;
    ScriptedDisplay display{unused};
    ScriptedKeyboard keys{unused};
    SystemClock clock;
    Console console{display, keys, clock};
    int sampleRate = 0;
    {
        // The disk driver starts its file again at each open: one stream for the whole recording.
        OnDemandTonePlayer player(
            clock, [] { return SdlAudioStream::start(); }, std::chrono::hours{1});
        Speaker speaker(console, player);
        console.idle(milliseconds{100});
        const auto playPair = [&](const char* first, const char* second) {
            speaker.playTune(first);
            speaker.playTune(second);
            for (int waited = 0; speaker.busy() && waited < 5000; ++waited) {
                console.idle(milliseconds{1});
            }
            console.idle(milliseconds{100});
            sampleRate = player.sampleRate();
        };
        playPair("MF O4 L16 CDEFG", "MB AB P16 O5 L8C");
        playPair("MF O4 L16 CDEFGAB", "MB P16 O5 L8C");
    }

    ASSERT_NE(sampleRate, 0) << "SDL's disk driver did not open";
    auto spans = testing::splitRecording(testing::readRecording(file), sampleRate);
    ASSERT_FALSE(spans.empty());
    ASSERT_EQ(spans.size(), kOpeningThenRightAnswer.size());
    for (std::size_t index = 0; index < spans.size(); ++index) {
        const Expected& expected = kOpeningThenRightAnswer[index];
        const double length = spans[index].milliseconds(sampleRate);
        SCOPED_TRACE("span " + std::to_string(index));
        EXPECT_EQ(spans[index].sounding, expected.sounding);
        EXPECT_NEAR(spans[index].hertz, expected.hertz, 1.0);
        if (expected.atLeast) {
            EXPECT_GE(length, expected.milliseconds - 1.0);
        } else {
            EXPECT_NEAR(length, expected.milliseconds, 1.0);
        }
    }
}

}  // namespace
}  // namespace figgleberry
