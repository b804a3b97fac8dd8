#include "platform/audio/on_demand_tone_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <future>
#include <mutex>
#include <vector>

#include "platform/scripted/virtual_clock.h"
#include "platform/tone_queue.h"
#include "sound_recording.h"

namespace figgleberry {
namespace {

using namespace std::chrono_literals;

constexpr int kRate = 48000;
constexpr std::size_t kBuffer = 480;  // 10 ms
constexpr auto kBufferTime = 10ms;

// A sound device the test plays the part of: it pulls buffers when the test says so, and keeps
// everything made while its stream is open. The player owns the stream; the test holds this.
struct FakeDevice {
    std::mutex mutex;
    std::condition_variable changed;
    AudioStream::Render render;
    bool open = false;
    int opens = 0;
    std::vector<std::int16_t> heard;
    // Held while a buffer is made, so that close() waits for it as a real device's does.
    std::mutex rendering;
    // While set, close() waits: the moment between the decision to stop and the stop itself.
    bool holdClose = false;
    // While set, open() waits, as a sound server that stopped answering holds it.
    bool holdOpen = false;

    // One buffer, as the device's own thread would ask for it; false if the stream is closed.
    bool pull() {
        const std::lock_guard making(rendering);
        AudioStream::Render renderNow;
        {
            const std::lock_guard lock(mutex);
            if (!open) {
                return false;
            }
            renderNow = render;
        }
        std::vector<std::int16_t> buffer(kBuffer);
        renderNow(buffer);
        const std::lock_guard lock(mutex);
        heard.insert(heard.end(), buffer.begin(), buffer.end());
        return true;
    }
    bool waitUntilOpen(bool wanted) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 5s, [&] { return open == wanted; });
    }
    bool waitForOpens(int count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 5s, [&] { return opens == count && open; });
    }
    void releaseClose() { release(holdClose); }
    void releaseOpen() { release(holdOpen); }
    void release(bool& hold) {
        {
            const std::lock_guard lock(mutex);
            hold = false;
        }
        changed.notify_all();
    }
};

class FakeStream : public AudioStream {
public:
    explicit FakeStream(std::shared_ptr<FakeDevice> device) : device_(std::move(device)) {}
    bool open(Render render) override {
        {
            std::unique_lock lock(device_->mutex);
            device_->changed.wait(lock, [&] { return !device_->holdOpen; });
            device_->render = std::move(render);
            device_->open = true;
            ++device_->opens;
        }
        device_->changed.notify_all();
        return true;
    }
    void close() override {
        {
            std::unique_lock lock(device_->mutex);
            device_->changed.wait(lock, [&] { return !device_->holdClose; });
        }
        const std::lock_guard making(device_->rendering);
        {
            const std::lock_guard lock(device_->mutex);
            device_->open = false;
        }
        device_->changed.notify_all();
    }
    int sampleRate() const override { return kRate; }
    int bufferSamples() const override { return static_cast<int>(kBuffer); }

private:
    std::shared_ptr<FakeDevice> device_;
};

// A note, its gap, a second note: 4800, 960 and 2400 samples.
const std::vector<ToneEntry> kTune{{true, 1000, 100ms}, {false, 0, 20ms}, {true, 2000, 50ms}};

void expectWholeTune(const std::vector<std::int16_t>& heard) {
    const auto spans = testing::splitRecording(heard, kRate);
    ASSERT_GE(spans.size(), 3U);
    EXPECT_TRUE(spans[0].sounding);
    EXPECT_EQ(spans[0].firstSample, 0U) << "the stream began with something other than the tune";
    EXPECT_EQ(spans[0].samples, 4800U);
    EXPECT_NEAR(spans[0].hertz, 1000.0, 0.5);
    EXPECT_EQ(spans[1].samples, 960U);
    EXPECT_EQ(spans[2].samples, 2400U);
    EXPECT_NEAR(spans[2].hertz, 2000.0, 0.5);
}

bool allSilent(const std::vector<std::int16_t>& heard) {
    return std::all_of(heard.begin(), heard.end(), [](std::int16_t sample) { return sample == 0; });
}

// The player on the virtual clock, with the fake device found at once; each pull moves the clock
// on by one buffer, as a real device's pace would.
struct Rig {
    VirtualClock clock;
    std::shared_ptr<FakeDevice> device = std::make_shared<FakeDevice>();
    ToneQueue queue;
    std::unique_ptr<OnDemandTonePlayer> player =
        std::make_unique<OnDemandTonePlayer>(clock, [device = device] { return std::make_unique<FakeStream>(device); });

    Rig() { player->attach(queue); }
    ~Rig() { endPlayer(); }

    void endPlayer() {
        if (player) {
            player->detach();
            player.reset();
        }
    }
    void play(const std::vector<ToneEntry>& entries) {
        queue.append(entries);
        player->start();
    }
    // Whether the queue is worked off, with no device pulling, while the clock runs on: what the
    // silent player does once the player has given up on the device (within a second of real time).
    bool silentlyWorkedOff() {
        for (int waited = 0; waited < 300 && queue.busy(); ++waited) {
            std::this_thread::sleep_for(10ms);
            clock.advanceTo(clock.now() + 10ms);
        }
        return !queue.busy();
    }
    // A tune played and the queue dry past the idle delay: the player has decided to stop, and its
    // close is held up.
    bool closeHeldAfterATune() {
        play(kTune);
        if (!device->waitUntilOpen(true)) {
            return false;
        }
        device->holdClose = true;
        return pullFor(1200ms);
    }
    // Pulls buffers for `duration` of device time; false if the stream closed on the way.
    bool pullFor(std::chrono::nanoseconds duration) {
        for (auto left = duration; left > 0ns; left -= kBufferTime) {
            if (!device->pull()) {
                return false;
            }
            clock.advanceTo(clock.now() + kBufferTime);
        }
        return true;
    }
    std::vector<std::int16_t> takeHeard() {
        const std::lock_guard lock(device->mutex);
        return std::exchange(device->heard, {});
    }
};

TEST(OnDemandTonePlayer, TheStreamOpensForMusicAndClosesOnceTheQueueHasStayedDryASecond) {
    Rig rig;
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(rig.device->opens, 0) << "the stream opened with nothing to play";
    rig.play(kTune);
    ASSERT_TRUE(rig.device->waitUntilOpen(true));
    ASSERT_TRUE(rig.pullFor(180ms));
    EXPECT_FALSE(rig.queue.busy());
    expectWholeTune(rig.takeHeard());

    // The idle delay counts from the first buffer that found the queue dry.
    ASSERT_TRUE(rig.pullFor(990ms));
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(rig.player->streamOpen()) << "closed before the queue had been dry a second";
    rig.pullFor(30ms);
    EXPECT_TRUE(rig.device->waitUntilOpen(false)) << "still open after a dry second";
    EXPECT_EQ(rig.device->opens, 1);
}

TEST(OnDemandTonePlayer, ATuneAfterTheStopOpensTheStreamAgainAndSoundsWhole) {
    Rig rig;
    rig.play(kTune);
    ASSERT_TRUE(rig.device->waitUntilOpen(true));
    rig.pullFor(2s);
    ASSERT_TRUE(rig.device->waitUntilOpen(false));
    rig.takeHeard();

    rig.play(kTune);
    EXPECT_TRUE(rig.queue.busy()) << "the queue moved while no stream was open";
    ASSERT_TRUE(rig.device->waitUntilOpen(true));
    ASSERT_TRUE(rig.pullFor(180ms));
    expectWholeTune(rig.takeHeard());
    EXPECT_EQ(rig.device->opens, 2);
}

TEST(OnDemandTonePlayer, MusicQueuedWhileTheStreamIsClosingWaitsForTheNextStream) {
    Rig rig;
    ASSERT_TRUE(rig.closeHeldAfterATune());
    rig.takeHeard();

    rig.play(kTune);
    ASSERT_TRUE(rig.pullFor(100ms));
    EXPECT_TRUE(allSilent(rig.takeHeard())) << "a note started in a stream about to close";
    EXPECT_TRUE(rig.queue.busy());

    rig.device->releaseClose();
    ASSERT_TRUE(rig.device->waitForOpens(2)) << "the waiting music did not open the stream again";
    rig.takeHeard();
    ASSERT_TRUE(rig.pullFor(180ms));
    expectWholeTune(rig.takeHeard());
}

TEST(OnDemandTonePlayer, WithNoDeviceTheSilentPlayerKeepsTheTimeFromWhenTheMusicWasQueued) {
    VirtualClock clock;
    std::promise<void> searched;
    auto searchEnds = std::make_shared<std::shared_future<void>>(searched.get_future().share());
    ToneQueue queue;
    OnDemandTonePlayer player(clock, [searchEnds]() -> std::unique_ptr<AudioStream> {
        searchEnds->wait();
        return nullptr;
    });
    player.attach(queue);
    queue.append(kTune);
    player.start();
    // The music's 170 ms are over by the time the search gives up: nothing is left to wait for.
    clock.advanceTo(clock.now() + 500ms);
    searched.set_value();
    bool quiet = false;
    for (int waited = 0; waited < 200 && !quiet; ++waited) {
        std::this_thread::sleep_for(10ms);
        quiet = !queue.busy();
    }
    EXPECT_TRUE(quiet) << "the silent player began the music when the search ended, not when it was queued";
    EXPECT_FALSE(player.streamOpen());
    player.detach();
}

// A sound server that stops answering holds a stream's start or end for ever: the player leaves
// the stream to the thread that waits for it, plays on silently, and ends without waiting.
TEST(OnDemandTonePlayer, AStreamThatTakesOverASecondToOpenIsLeftAndTheMusicPlaysSilently) {
    Rig rig;
    rig.device->holdOpen = true;
    rig.play(kTune);
    ASSERT_TRUE(rig.silentlyWorkedOff()) << "the music waited for a device that does not answer";
    EXPECT_FALSE(rig.player->streamOpen());
    rig.endPlayer();

    // The stream that opens too late makes its buffers without the player that is gone.
    rig.device->releaseOpen();
    ASSERT_TRUE(rig.device->waitUntilOpen(true));
    ASSERT_TRUE(rig.device->pull());
    EXPECT_TRUE(allSilent(rig.takeHeard()));
}

TEST(OnDemandTonePlayer, AStreamThatTakesOverASecondToCloseIsLeftAndTheNextTunePlaysSilently) {
    Rig rig;
    ASSERT_TRUE(rig.closeHeldAfterATune());
    rig.play(kTune);
    ASSERT_TRUE(rig.silentlyWorkedOff()) << "the music waited for a device that does not answer";
    EXPECT_EQ(rig.device->opens, 1);
    rig.endPlayer();

    rig.device->releaseClose();
    EXPECT_TRUE(rig.device->waitUntilOpen(false)) << "the stream left behind was never closed";
}

}  // namespace
}  // namespace figgleberry
