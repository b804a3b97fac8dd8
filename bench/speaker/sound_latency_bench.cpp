// From Speaker::playTune to the moment the first sample of its sound is handed to the device, on
// the real SDL player. The disk driver writes a buffer out the moment the callback returns it.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <random>
#include <vector>

#include "recording_session.h"

// Plays a one-note tune 200 times and times each from just before playTune until the player's
// observer first sees a buffer holding a non-zero sample. The observer and the trial loop share
// one atomic: zero means no reading yet, any other value is the clock's count at hand-over. A
// trial pauses, clears the atomic, plays, waits for the reading, then waits until the speaker is
// no longer busy before the next one starts.
int main() {
    using namespace figgleberry;
    using std::chrono::nanoseconds;
    constexpr int kTrials = 200;

    const auto openStarted = std::chrono::steady_clock::now();
    bench::RecordingSession session;
    const auto openTook = std::chrono::steady_clock::now() - openStarted;

    std::atomic<std::int64_t> soundHandedOver{0};
    session.player->observe([&](std::span<const std::int16_t> samples, nanoseconds) {
        // Only the first sounding buffer counts: later buffers of the same note are skipped while
        // a reading stands.
        if (soundHandedOver.load() == 0 &&
            std::any_of(samples.begin(), samples.end(), [](std::int16_t sample) { return sample != 0; })) {
            soundHandedOver.store(session.clock.now().count());
        }
    });

    std::mt19937 random(12345);
    std::uniform_int_distribution<int> pauseUs(20'000, 40'000);
    std::vector<double> latencies;
    for (int trial = 0; trial < kTrials; ++trial) {
        // Start each tune at a different moment of the device's buffer cycle.
        session.console.idle(std::chrono::microseconds{pauseUs(random)});
        // Cleared before playTune, since clearing afterwards could wipe out a reading already
        // taken.
        soundHandedOver.store(0);
        const auto asked = session.clock.now();
        session.speaker->playTune("MB O4 L64 C");
        // The 100 us poll adds nothing to the figure, because the observer takes the time itself.
        while (soundHandedOver.load() == 0) {
            session.console.idle(std::chrono::microseconds{100});
        }
        latencies.push_back(static_cast<double>(soundHandedOver.load() - asked.count()) / 1e6);
        while (session.speaker->busy()) {
            session.console.idle(std::chrono::milliseconds{1});
        }
    }
    std::sort(latencies.begin(), latencies.end());
    double sum = 0.0;
    for (const double latency : latencies) {
        sum += latency;
    }
    const int rate = session.sampleRate;
    const int buffer = session.player->bufferSamples();
    std::printf("speaker latency, playTune to first sample handed to the device: %d trials, %d Hz, %d-sample buffers\n",
                kTrials, rate, buffer);
    // With 200 sorted trials the median is index 100, the upper of the two middle values, and the
    // 99th percentile is index 198, the second largest.
    std::printf("  mean %.2f ms, median %.2f ms, 99th percentile %.2f ms, worst %.2f ms (target < 30 ms)\n",
                sum / kTrials, latencies[kTrials / 2], latencies[kTrials * 99 / 100], latencies.back());
    std::printf("  a real device's own queue adds about one buffer more: %.2f ms\n", 1000.0 * buffer / rate);
    std::printf("  starting the audio layer and its stream took %.1f ms\n",
                std::chrono::duration<double, std::milli>(openTook).count());
    session.finish();
    return 0;
}
