// At the sound server the machine's SDL driver reaches (run by bench/sound/with_private_pulseaudio.sh
// with a PulseAudio server of its own): from Speaker::playTune to its first sound, with the stream
// closed for idleness (cold) and still open (warm), both as the buffer handed to the server and as
// the sound recorded from the server's monitor; then the program's tunes as recorded there.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "monitor_recorder.h"
#include "recording_session.h"
#include "tune_timing.h"

namespace figgleberry::bench {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

struct Latencies {
    std::vector<double> handedOver;
    std::vector<double> heard;
};

double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5)];
}

void print(const char* what, const std::vector<double>& values) {
    if (values.empty()) {
        std::printf("    %s: no figures\n", what);
        return;
    }
    std::printf("    %s: median %.2f ms, worst %.2f ms (%zu trials; target < 30 ms)\n", what, percentile(values, 0.5),
                *std::max_element(values.begin(), values.end()), values.size());
}

// Plays a short note after `pause` each time: longer than the idle delay, the stream is closed.
Latencies measure(RecordingSession& session, MonitorRecorder& monitor, int trials, milliseconds shortest,
                  milliseconds longest) {
    std::atomic<std::int64_t> handedOver{0};
    session.player->observe([&](std::span<const std::int16_t> samples, nanoseconds) {
        if (handedOver.load() == 0 &&
            std::any_of(samples.begin(), samples.end(), [](std::int16_t sample) { return sample != 0; })) {
            handedOver.store(session.clock.now().count());
        }
    });
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> pause(static_cast<int>(shortest.count()), static_cast<int>(longest.count()));
    Latencies latencies;
    for (int trial = 0; trial < trials; ++trial) {
        session.console.idle(milliseconds{pause(random)});
        handedOver.store(0);
        monitor.waitForSound();
        const auto asked = session.clock.now();
        session.speaker->playTune("MB O4 L64 C");
        const auto giveUp = asked + std::chrono::seconds{3};
        while ((handedOver.load() == 0 || monitor.soundArrived() == nanoseconds::zero()) &&
               session.clock.now() < giveUp) {
            session.console.idle(std::chrono::microseconds{200});
        }
        if (handedOver.load() != 0) {
            latencies.handedOver.push_back(static_cast<double>(handedOver.load() - asked.count()) / 1e6);
        }
        if (monitor.soundArrived() != nanoseconds::zero()) {
            latencies.heard.push_back(static_cast<double>((monitor.soundArrived() - asked).count()) / 1e6);
        }
        while (session.speaker->busy()) {
            session.console.idle(milliseconds{1});
        }
    }
    session.player->observe(nullptr);
    return latencies;
}

void report(const char* title, const Latencies& latencies) {
    std::printf("  %s\n", title);
    print("playTune to the first sound handed to the server", latencies.handedOver);
    print("playTune to the first sound recorded from the server's monitor", latencies.heard);
}

}  // namespace
}  // namespace figgleberry::bench

int main() {
    using namespace figgleberry::bench;
    using std::chrono::milliseconds;
    if (std::getenv("PULSE_SERVER") == nullptr) {
        std::puts("server latency: no PULSE_SERVER; run it through bench/sound/with_private_pulseaudio.sh");
        return 0;
    }
    RecordingSession session(RecordingSession::Output::MachineDevice);
    MonitorRecorder monitor(session.clock);
    session.console.idle(milliseconds{500});
    if (session.waitForStream() == 0) {
        std::puts("server latency: no stream opened at the server; no figures");
        return 0;
    }
    for (int waited = 0; !monitor.recording() && waited < 3000; ++waited) {
        session.console.idle(milliseconds{1});
    }
    if (!monitor.recording()) {
        std::puts("server latency: nothing came from the server's monitor; no figures");
        return 0;
    }
    std::printf("sound server latency: %d Hz, %d-sample buffers, stream closed after %.1f s of silence\n",
                session.sampleRate, session.player->bufferSamples(),
                std::chrono::duration<double>(figgleberry::OnDemandTonePlayer::kIdleDelay).count());
    // A null sink left alone sleeps in long blocks and starts a new stream late (a sink with a
    // device behind it does not): measured as it is, and with a stream of silence keeping it awake.
    report("cold, the null sink idle:", measure(session, monitor, 8, milliseconds{1500}, milliseconds{1800}));
    {
        ServerTool keeper("pacat --raw --format=s16le --rate=48000 --channels=1 --latency-msec=10 </dev/zero", false);
        session.console.idle(milliseconds{300});
        report("cold, the sink kept running by another stream:",
               measure(session, monitor, 8, milliseconds{1500}, milliseconds{1800}));
        report("warm (the stream still open):", measure(session, monitor, 40, milliseconds{60}, milliseconds{300}));

        constexpr int kRounds = 3;
        session.console.idle(milliseconds{1500});
        monitor.takeSamples();
        for (int round = 0; round < kRounds; ++round) {
            for (const Pair& pair : kPairs) {
                session.drawAndPoll(milliseconds{50});
                session.speaker->playTune(pair.first);
                session.speaker->playTune(pair.second);
                session.drawAndPollWhileBusy();
            }
        }
        session.drawAndPoll(milliseconds{500});
        std::printf("  the tunes recorded from the server's monitor, %d rounds of both pairs (sink kept running):\n",
                    kRounds);
        figgleberry::bench::TuneTiming timing;
        if (measureTuneTiming(figgleberry::testing::splitRecording(monitor.takeSamples(), 48000), 48000, kRounds,
                              timing)) {
            printTuneTiming(timing);
        }
    }
    session.finish();
    return 0;
}
