// How far every note of the program's four tunes is from its ideal place and length, measured from
// the samples the real SDL player made while the program drew and polled as fast as it could.

#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

#include "console/tune_reader.h"
#include "recording_session.h"
#include "sound_recording.h"
#include "tune_timing.h"

namespace figgleberry::bench {
namespace {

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

    std::printf("speaker note timing: %d Hz, %d-sample buffers\n", rate, buffer);
    TuneTiming timing;
    if (!measureTuneTiming(spans, rate, kRounds, timing)) {
        return 0;
    }
    printTuneTiming(timing);
    RecordingSession comparison;
    measureSleepingPlayer(comparison, kRounds);
    comparison.finish();
    return 0;
}
