// How far every note of the program's four tunes is from its ideal place and length, measured from
// the samples the real SDL player made while the program drew and polled as fast as it could.

#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

#include "console/tune_reader.h"
#include "recording_session.h"
#include "sound_recording.h"

namespace figgleberry::bench {
namespace {

struct Note {
    double hertz;
    double soundingMs;
    double silenceMs;  // what follows until the next note: the gap, and a pause if there is one
};

struct Pair {
    const char* first;
    const char* second;
    std::vector<Note> notes;
};

// The tunes' notes, typed from the music table: sixteenths sound 109.375 ms with a 15.625 ms gap,
// the closing eighth 218.75 ms with 31.25 ms; P16 adds 125 ms of silence. Both pairs sound the same
// eight notes: the opening pair's second text plays the A and B that the right-answer scale has.
const std::vector<Note> kPairNotes{{1047, 109.375, 15.625},  {1175, 109.375, 15.625}, {1319, 109.375, 15.625},
                                   {1397, 109.375, 15.625},  {1568, 109.375, 15.625}, {1760, 109.375, 15.625},
                                   {1976, 109.375, 140.625}, {2093, 218.75, 31.25}};

const std::vector<Pair> kPairs{
    {"MF O4 L16 CDEFG", "MB AB P16 O5 L8C", kPairNotes},
    {"MF O4 L16 CDEFGAB", "MB P16 O5 L8C", kPairNotes},
};

// The simplest alternative to taking entries sample by sample: a thread that sleeps for each
// entry's duration in turn. Returns the worst and mean distance of each entry's start from its
// place in the tune, while the program draws and polls beside it.
void measureSleepingPlayer(RecordingSession& session, int rounds) {
    using Clock = std::chrono::steady_clock;
    double worst = 0.0, sum = 0.0;
    int entries = 0;
    for (int round = 0; round < rounds; ++round) {
        for (const Pair& pair : kPairs) {
            TuneSettings settings;
            std::vector<ToneEntry> tune = readTune(pair.first, settings);
            const std::vector<ToneEntry> second = readTune(pair.second, settings);
            tune.insert(tune.end(), second.begin(), second.end());
            std::vector<Clock::time_point> starts;
            std::thread player([&tune, &starts] {
                for (const ToneEntry& entry : tune) {
                    starts.push_back(Clock::now());
                    std::this_thread::sleep_for(entry.duration);
                }
            });
            session.drawAndPoll(std::chrono::milliseconds{1000});
            player.join();
            std::chrono::nanoseconds ideal{0};
            for (std::size_t index = 0; index < tune.size(); ++index) {
                const double error =
                    std::abs(std::chrono::duration<double, std::milli>(starts[index] - starts[0] - ideal).count());
                worst = std::max(worst, error);
                sum += error;
                ++entries;
                ideal += tune[index].duration;
            }
        }
    }
    std::printf("  for comparison, a player sleeping for each entry in turn: worst %.4f ms, mean %.4f ms late\n", worst,
                sum / entries);
}

}  // namespace
}  // namespace figgleberry::bench

int main() {
    using namespace figgleberry::bench;
    constexpr int kRounds = 5;
    RecordingSession session;
    for (int round = 0; round < kRounds; ++round) {
        for (const Pair& pair : kPairs) {
            session.drawAndPoll(std::chrono::milliseconds{50});
            session.speaker->playTune(pair.first);
            session.speaker->playTune(pair.second);
            session.drawAndPollWhileBusy();
        }
    }
    session.drawAndPoll(std::chrono::milliseconds{100});
    const int rate = session.sampleRate;
    const int buffer = session.player->bufferSamples();
    const auto spans =
        figgleberry::testing::splitRecording(figgleberry::testing::readRecording(session.finish()), rate);

    std::vector<const figgleberry::testing::SoundSpan*> sounds;
    for (const auto& span : spans) {
        if (span.sounding) {
            sounds.push_back(&span);
        }
    }
    std::size_t expectedNotes = 0;
    for (const Pair& pair : kPairs) {
        expectedNotes += pair.notes.size();
    }
    expectedNotes *= kRounds;
    std::printf("speaker note timing: %d Hz, %d-sample buffers, %zu notes recorded (%zu expected)\n", rate, buffer,
                sounds.size(), expectedNotes);
    if (sounds.size() != expectedNotes) {
        std::printf("the recording does not hold the expected notes; no figures\n");
        return 0;
    }

    double worstLength = 0.0, worstStart = 0.0, worstSilence = 0.0, worstHertz = 0.0, sumStart = 0.0;
    std::size_t index = 0;
    for (int round = 0; round < kRounds; ++round) {
        for (const Pair& pair : kPairs) {
            const double pairStartMs = 1000.0 * static_cast<double>(sounds[index]->firstSample) / rate;
            double idealStartMs = 0.0;
            for (std::size_t note = 0; note < pair.notes.size(); ++note, ++index) {
                const auto& span = *sounds[index];
                const Note& ideal = pair.notes[note];
                const double startMs = 1000.0 * static_cast<double>(span.firstSample) / rate - pairStartMs;
                const double startError = std::abs(startMs - idealStartMs);
                worstStart = std::max(worstStart, startError);
                sumStart += startError;
                worstLength = std::max(worstLength, std::abs(span.milliseconds(rate) - ideal.soundingMs));
                worstHertz = std::max(worstHertz, std::abs(span.hertz - ideal.hertz));
                if (note + 1 < pair.notes.size()) {
                    const double silenceMs =
                        1000.0 * static_cast<double>(sounds[index + 1]->firstSample - span.firstSample - span.samples) /
                        rate;
                    worstSilence = std::max(worstSilence, std::abs(silenceMs - ideal.silenceMs));
                }
                idealStartMs += ideal.soundingMs + ideal.silenceMs;
            }
        }
    }
    std::printf("  note start vs its place in the tune: worst %.4f ms, mean %.4f ms (target < 0.1 ms)\n", worstStart,
                sumStart / static_cast<double>(expectedNotes));
    std::printf("  note length: worst error %.4f ms\n", worstLength);
    std::printf("  silence between notes (gaps, pauses, the join of a pair): worst error %.4f ms\n", worstSilence);
    std::printf("  frequency: worst error %.3f Hz\n", worstHertz);
    RecordingSession comparison;
    measureSleepingPlayer(comparison, kRounds);
    comparison.finish();
    return 0;
}
