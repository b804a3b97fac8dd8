#include "platform/audio/open_tone_output.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/on_demand_tone_player.h"
#include "platform/system/system_clock.h"
#include "platform/tone_queue.h"

namespace figgleberry {
namespace {

// A sound server that takes connections and never says a word: the kernel completes the
// handshake on a listening socket, nobody answers. Returns its port.
int speechlessServer() {
    const int server = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (server < 0 || bind(server, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(server, 8) != 0 ||
        getsockname(server, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::exit(2);
    }
    return ntohs(address.sin_port);
}

// A short tune through the output, worked off as a Speaker would leave it; false if it was still
// waiting after `limit`.
bool playsWithin(ToneOutput& output, std::chrono::milliseconds limit) {
    ToneQueue queue;
    output.attach(queue);
    const std::vector<ToneEntry> tune{{true, 1000, std::chrono::milliseconds{50}},
                                      {false, 0, std::chrono::milliseconds{10}}};
    queue.append(tune);
    output.start();
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    while (queue.busy() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds{5});
    }
    const bool played = !queue.busy();
    output.detach();
    return played;
}

// Each case runs in a child process of its own: SDL stays initialised in the process that opened it.
class OpenToneOutput : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(OpenToneOutput, ASoundServerThatNeverAnswersLeavesTheMusicToTheSilentPlayer) {
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
            setenv("PULSE_SERVER", ("tcp:127.0.0.1:" + std::to_string(speechlessServer())).c_str(), 1);
            SystemClock clock;
            const auto output = openToneOutput(clock, FIGGLEBERRY_SOUND_MODULE_FILE);
            // The server would hold the audio layer for half a minute.
            const bool played = playsWithin(*output, std::chrono::seconds{5});
            std::_Exit(played && !dynamic_cast<OnDemandTonePlayer&>(*output).streamOpen() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^$");
}

TEST_F(OpenToneOutput, NothingIsWrittenToTheTerminalWhateverTheDriver) {
    for (const char* driver : {"alsa", "pulseaudio", "dsp", "nosuchdriver"}) {
        EXPECT_EXIT(
            {
                setenv("SDL_AUDIODRIVER", driver, 1);
                SystemClock clock;
                const auto output = openToneOutput(clock, FIGGLEBERRY_SOUND_MODULE_FILE);
                std::_Exit(playsWithin(*output, std::chrono::seconds{5}) ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "^$")
            << driver;
    }
}

TEST_F(OpenToneOutput, TheRecordingDriverGetsAStreamOfItsOwn) {
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "disk", 1);
            setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
            SystemClock clock;
            const auto output = openToneOutput(clock, FIGGLEBERRY_SOUND_MODULE_FILE);
            const bool played = playsWithin(*output, std::chrono::seconds{5});
            std::_Exit(played && dynamic_cast<OnDemandTonePlayer&>(*output).sampleRate() != 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^$");
}

TEST_F(OpenToneOutput, WithoutItsModuleTheMusicGoesToTheSilentPlayer) {
    EXPECT_EXIT(
        {
            SystemClock clock;
            const auto output = openToneOutput(clock, "/nonexistent/sound.so");
            const bool played = playsWithin(*output, std::chrono::seconds{5});
            std::_Exit(played && !dynamic_cast<OnDemandTonePlayer&>(*output).streamOpen() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^$");
}

}  // namespace
}  // namespace figgleberry
