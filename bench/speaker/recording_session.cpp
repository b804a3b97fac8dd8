/*
 * Builds a speaker on the SDL sound module beside a scripted console, and keeps that console busy
 * while tunes play. The environment and folder are set before the player exists, and finish()
 * tears the player down before the recording is read. The file must be read while the session
 * lives, as its destructor removes the folder.
 */
#include "recording_session.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/audio/module_audio_stream.h"

namespace figgleberry::bench {

RecordingSession::RecordingSession(Output output) {
    std::string pattern = (std::filesystem::temp_directory_path() / "figgleberry-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    folder = pattern;
    std::chrono::nanoseconds idleDelay = OnDemandTonePlayer::kIdleDelay;
    if (output == Output::DiskFile) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (folder / "speaker.raw").c_str(), 1);
        idleDelay = std::chrono::hours{24};
    }
    // Through the sound module, loaded and unloaded with the stream, as the game plays.
    player = std::make_unique<OnDemandTonePlayer>(
        clock, [] { return ModuleAudioStream::find(FIGGLEBERRY_SOUND_MODULE_FILE); }, idleDelay);
    speaker = std::make_unique<Speaker>(console, *player);
    console.setWidth(40);
    if (output == Output::DiskFile && waitForStream() == 0) {
        throw std::runtime_error("SDL's disk audio driver did not open");
    }
}

int RecordingSession::waitForStream() {
    // A short silence opens the stream and tells its rate.
    speaker->tone(0, 0.1F);
    // Gives up after 2000 waits of a millisecond, about two seconds; a rate already known skips
    // the loop.
    for (int waited = 0; sampleRate == 0 && waited < 2000; ++waited) {
        console.idle(std::chrono::milliseconds{1});
        sampleRate = player->sampleRate();
    }
    return sampleRate;
}

RecordingSession::~RecordingSession() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void RecordingSession::drawAndPoll(std::chrono::nanoseconds duration) {
    const auto until = clock.now() + duration;
    int round = 0;
    // Time is checked between whole screens of 18 rows, so a call can overrun by one. The colour
    // cycles from 15 down to 8.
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
    // The speaker was built on the player, so it goes first. Neither can be used afterwards.
    speaker = nullptr;
    player = nullptr;
    return folder / "speaker.raw";
}

}  // namespace figgleberry::bench
