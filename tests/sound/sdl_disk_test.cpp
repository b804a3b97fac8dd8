#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "console/speaker.h"
#include "platform/audio/module_audio_stream.h"
#include "platform/audio/on_demand_tone_player.h"
#include "platform/scripted/fake_printer_port.h"
#include "platform/scripted/scripted_display.h"
#include "platform/scripted/scripted_keyboard.h"
#include "platform/system/system_clock.h"
#include "program/program.h"
#include "quiz/answer_feedback.h"
#include "sound_recording.h"
#include "support/scripted_rig.h"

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

// SDL's disk driver records from the moment a device opens, and a device opens paused: a slow
// machine records a buffer of silence before the stream starts. The music starts at its first sound.
std::vector<testing::SoundSpan> recordedSound(const std::filesystem::path& file, int sampleRate) {
    auto spans = testing::splitRecording(testing::readRecording(file), sampleRate);
    spans.erase(spans.begin(),
                std::find_if(spans.begin(), spans.end(), [](const testing::SoundSpan& span) { return span.sounding; }));
    return spans;
}

// What SDL's disk driver records, through the sound module, into a file of the test's own.
struct DiskRecording {
    testing::TemporaryFolder folder;
    const std::filesystem::path file = folder.path() / "speaker.raw";
    VirtualClock unused;
    ScriptedDisplay display{unused};
    SystemClock clock;

    DiskRecording() {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    // The disk driver starts its file again at each open: one stream for the whole recording.
    std::unique_ptr<OnDemandTonePlayer> player() {
        return std::make_unique<OnDemandTonePlayer>(
            clock, [] { return ModuleAudioStream::find(FIGGLEBERRY_SOUND_MODULE_FILE); }, std::chrono::hours{1});
    }
};

TEST(SdlAudioStream, TheRecordedTunesHaveTheirFrequenciesLengthsAndSilences) {
    DiskRecording recording;
    ScriptedKeyboard keys{recording.unused};
    Console console{recording.display, keys, recording.clock};
    int sampleRate = 0;
    {
        const auto player = recording.player();
        Speaker speaker(console, *player);
        console.idle(milliseconds{100});
        const auto playPair = [&](const char* first, const char* second) {
            speaker.playTune(first);
            speaker.playTune(second);
            for (int waited = 0; speaker.busy() && waited < 5000; ++waited) {
                console.idle(milliseconds{1});
            }
            console.idle(milliseconds{100});
            sampleRate = player->sampleRate();
        };
        playPair("MF O4 L16 CDEFG", "MB AB P16 O5 L8C");
        playPair("MF O4 L16 CDEFGAB", "MB P16 O5 L8C");
    }

    ASSERT_NE(sampleRate, 0) << "SDL's disk driver did not open";
    const auto spans = recordedSound(recording.file, sampleRate);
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

// A child who waits a while, then presses a key: ends a reaction's hold once its sound is over.
class KeyAfterAWhile : public Keyboard {
public:
    KeyAfterAWhile(Clock& clock, std::chrono::nanoseconds after) : clock_(clock), at_(clock.now() + after) {}
    std::optional<KeyPress> nextKey(std::optional<std::chrono::nanoseconds> timeout) override {
        const auto left = at_ - clock_.now();
        if (timeout && *timeout < left) {
            clock_.sleepFor(*timeout);
            return std::nullopt;
        }
        clock_.sleepFor(left);
        at_ = std::chrono::nanoseconds::max();
        return KeyPress{"x"};
    }

private:
    Clock& clock_;
    std::chrono::nanoseconds at_;
};

// The wrong-answer reaction itself, through SDL's disk driver: one tone of 150 Hz for 8 clock
// ticks of 1/18.2 s, then silence.
TEST(SdlAudioStream, TheWrongAnswersToneIsRecordedAt150HzForEightTicks) {
    DiskRecording recording;
    FakePrinterPort printer;
    int sampleRate = 0;
    {
        const auto player = recording.player();
        KeyAfterAWhile child(recording.clock, milliseconds{700});
        Program program(Devices{recording.display, child, recording.clock, recording.folder.path(), printer, *player});
        program.state.userFileName = "Jenny.DAT";
        program.state.firstOperand = 7;
        program.state.secondOperand = 5;
        program.state.correctAnswer = 12;
        reactToWrongAnswer(program, Operation::Addition);
        program.console.idle(milliseconds{100});
        sampleRate = player->sampleRate();
    }

    ASSERT_NE(sampleRate, 0) << "SDL's disk driver did not open";
    const auto spans = recordedSound(recording.file, sampleRate);
    ASSERT_FALSE(spans.empty());
    EXPECT_TRUE(spans[0].sounding);
    EXPECT_NEAR(spans[0].hertz, 150.0, 0.25);
    EXPECT_NEAR(spans[0].milliseconds(sampleRate), 8 / 18.2 * 1000, 1.0);
    for (std::size_t index = 1; index < spans.size(); ++index) {
        EXPECT_FALSE(spans[index].sounding) << "more sounded after the tone, in span " << index;
    }
}

}  // namespace
}  // namespace figgleberry
