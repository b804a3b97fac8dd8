#include "recording_session.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace figgleberry::bench {

RecordingSession::RecordingSession() {
    std::string pattern = (std::filesystem::temp_directory_path() / "figgleberry-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    folder = pattern;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (folder / "speaker.raw").c_str(), 1);
    player = SdlTonePlayer::open(clock);
    if (!player) {
        throw std::runtime_error("SDL's disk audio driver did not open");
    }
    sampleRate = player->sampleRate();
    speaker = std::make_unique<Speaker>(console, *player);
    console.setWidth(40);
}

RecordingSession::~RecordingSession() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void RecordingSession::drawAndPoll(std::chrono::nanoseconds duration) {
    const auto until = clock.now() + duration;
    int round = 0;
    while (clock.now() < until) {
        console.setColor(15 - round % 8, 2);
        for (int row = 2; row <= 19; ++row) {
            console.locate(row, 2);
            console.print("Figgleberry draws this row again, now.");
        }
        console.pollKey();
        ++round;
    }
}

void RecordingSession::drawAndPollWhileBusy() {
    while (speaker->busy()) {
        drawAndPoll(std::chrono::milliseconds{1});
    }
}

std::filesystem::path RecordingSession::finish() {
    speaker = nullptr;
    player = nullptr;
    return folder / "speaker.raw";
}

}  // namespace figgleberry::bench
