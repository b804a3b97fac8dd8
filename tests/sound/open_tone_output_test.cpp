#include "platform/audio/open_tone_output.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/audio/silent_tone_player.h"
#include "platform/system/system_clock.h"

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

// Each case runs in a child process of its own: SDL stays initialised in the process that opened it.
class OpenToneOutput : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(OpenToneOutput, ASoundServerThatNeverAnswersGivesTheSilentPlayerAtOnce) {
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
            setenv("PULSE_SERVER", ("tcp:127.0.0.1:" + std::to_string(speechlessServer())).c_str(), 1);
            SystemClock clock;
            const auto output = openToneOutput(clock);
            std::_Exit(dynamic_cast<SilentTonePlayer*>(output.get()) != nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^$");
}

TEST_F(OpenToneOutput, NothingIsWrittenToTheTerminalWhateverTheDriver) {
    for (const char* driver : {"alsa", "pulseaudio", "dsp", "nosuchdriver"}) {
        EXPECT_EXIT(
            {
                setenv("SDL_AUDIODRIVER", driver, 1);
                SystemClock clock;
                const auto output = openToneOutput(clock);
                std::_Exit(output != nullptr ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "^$")
            << driver;
    }
}

TEST_F(OpenToneOutput, TheRecordingDriverGivesTheRealPlayer) {
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "disk", 1);
            setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
            SystemClock clock;
            const auto output = openToneOutput(clock);
            std::_Exit(output != nullptr && dynamic_cast<SilentTonePlayer*>(output.get()) == nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^$");
}

}  // namespace
}  // namespace figgleberry
