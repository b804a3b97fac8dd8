/*
 * Drives the synthesizer without a sound device: a queue is filled and attached, buffers of
 * samples are pulled into one recording, and that recording is checked. Two tests hand it to
 * splitRecording and compare the spans of sound and silence with lengths worked out from the
 * durations; the other two look at the samples themselves.
 */
#include "platform/synth/tone_synthesizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sound_recording.h"

namespace figgleberry {
namespace {

using std::chrono::microseconds;
using std::chrono::nanoseconds;

constexpr int kRate = 48000;
constexpr std::size_t kBuffer = 256;

// Runs the synthesizer buffer by buffer, as the audio callback would, until `samples` are made.
std::vector<std::int16_t> synthesize(ToneSynthesizer& synthesizer, std::size_t samples) {
    std::vector<std::int16_t> recording(samples);
    for (std::size_t done = 0; done < samples; done += kBuffer) {
        // The last buffer may be short: 48000 samples are 187 full buffers and one of 128.
        const std::size_t count = std::min(kBuffer, samples - done);
        synthesizer.fill(std::span(recording).subspan(done, count), nanoseconds{0});
    }
    return recording;
}

TEST(ToneSynthesizer, EachEntryLastsItsDurationToTheSample) {
    const std::vector<ToneEntry> entries{
        {true, 1047, microseconds{109375}}, {false, 0, microseconds{15625}}, {true, 0, microseconds{125000}},
        {true, 2093, microseconds{218750}}, {false, 0, microseconds{31250}}, {true, 150, nanoseconds{439'403'952}},
    };
    ToneQueue queue;
    queue.append(entries);
    ToneSynthesizer synthesizer(kRate);
    synthesizer.attach(&queue);
    const auto spans = testing::splitRecording(synthesize(synthesizer, 48000), kRate);

    // The 15625 us rest and the 125000 us entry of 0 Hz join into one silence, so six entries give
    // five spans. The sixth span is the silence after the last tone, which ends at sample 45091 of
    // 48000.
    ASSERT_EQ(spans.size(), 6U);
    const struct {
        bool sounding;
        std::size_t samples;
        double hertz;
    } expected[] = {
        {true, 5250, 1047}, {false, 750 + 6000, 0}, {true, 10500, 2093}, {false, 1500, 0}, {true, 21091, 150},
    };
    for (std::size_t index = 0; index < std::size(expected); ++index) {
        EXPECT_EQ(spans[index].sounding, expected[index].sounding) << index;
        EXPECT_EQ(spans[index].samples, expected[index].samples) << index;
        EXPECT_NEAR(spans[index].hertz, expected[index].hertz, 0.1) << index;
    }
    EXPECT_FALSE(queue.busy());
}

TEST(ToneSynthesizer, RoundingNeverAddsUpAlongATune) {
    // 8 ticks are 21091.39 samples: rounding each entry alone would drift by 0.39 samples a step.
    const ToneEntry tone{true, 150, nanoseconds{439'403'952}};
    const ToneEntry rest{true, 0, nanoseconds{439'403'952}};
    ToneQueue queue;
    for (int repeat = 0; repeat < 10; ++repeat) {
        queue.append(std::vector{tone, rest});
    }
    ToneSynthesizer synthesizer(kRate);
    synthesizer.attach(&queue);
    const auto spans = testing::splitRecording(synthesize(synthesizer, 430000), kRate);

    ASSERT_EQ(spans.size(), 20U);  // the last rest runs into the silence after the tune
    for (std::size_t index = 0; index < 20; ++index) {
        // Starts are rounded from the whole time gone by: entry 19 begins at 19 x 21091.39 =
        // 400736.40, so at 400736, where 19 lengths rounded one by one would reach just 400729.
        const auto ideal = std::llround(static_cast<double>(index) * 0.439403952 * kRate);
        EXPECT_EQ(static_cast<long long>(spans[index].firstSample), ideal) << index;
    }
    EXPECT_NEAR(spans[0].hertz, 150.0, 0.01);
}

TEST(ToneSynthesizer, ACutOffSilencesAtOnce) {
    ToneQueue queue;
    const ToneEntry longNote{true, 440, std::chrono::seconds{5}};
    queue.append(std::span(&longNote, 1));
    ToneSynthesizer synthesizer(kRate);
    synthesizer.attach(&queue);
    const auto before = synthesize(synthesizer, kBuffer);
    // Guards the later check, which a synthesizer that never sounded would pass.
    EXPECT_NE(std::count(before.begin(), before.end(), 0), static_cast<std::ptrdiff_t>(kBuffer));

    queue.clear();
    synthesizer.cutOff();
    const auto after = synthesize(synthesizer, kBuffer);
    // The 5 s note is 240000 samples long and only 256 were played, so this silence cannot be the
    // note's own end.
    EXPECT_EQ(std::count(after.begin(), after.end(), 0), static_cast<std::ptrdiff_t>(kBuffer));
}

TEST(ToneSynthesizer, TheWaveIsASquareOfModerateLevelStartingEachNoteOnItsRise) {
    ToneQueue queue;
    const ToneEntry note{true, 1000, std::chrono::milliseconds{10}};  // 48 samples a cycle: no edge inside a sample
    queue.append(std::span(&note, 1));
    ToneSynthesizer synthesizer(kRate);
    synthesizer.attach(&queue);
    const auto samples = synthesize(synthesizer, 480);
    for (std::size_t index = 0; index < samples.size(); ++index) {
        // 1000 Hz at 48000 samples a second is 24 samples high, then 24 low: index 0 is the rise
        // and index 24 the first low sample.
        EXPECT_EQ(samples[index], index % 48 < 24 ? 8000 : -8000) << index;
    }
}

}  // namespace
}  // namespace figgleberry
