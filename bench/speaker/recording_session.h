#pragma once

#include <filesystem>
#include <memory>

#include "console/speaker.h"
#include "platform/audio/on_demand_tone_player.h"
#include "platform/scripted/scripted_display.h"
#include "platform/scripted/scripted_keyboard.h"
#include "platform/system/system_clock.h"

namespace figgleberry::bench {

// The Speaker on the real SDL player, on the machine's clock, with a Console whose screen and keys
// cost what a real one's bookkeeping costs. With the disk driver it records into a temporary file,
// and the stream stays open for the whole session (the driver starts its file again at each
// open); on the machine's own device the stream closes a second after the music, as in the game.
struct RecordingSession {
    enum class Output { DiskFile, MachineDevice };
    explicit RecordingSession(Output output = Output::DiskFile);
    ~RecordingSession();

    // Draws a screenful and polls the keyboard over and over for `duration`, without pausing.
    void drawAndPoll(std::chrono::nanoseconds duration);
    // Draws and polls until the queue is no longer busy.
    void drawAndPollWhileBusy();
    // Waits until the stream has opened and returns its rate, or 0 if it never did.
    int waitForStream();
    // Closes the device (the recording is complete from here on) and returns the file.
    std::filesystem::path finish();

    std::filesystem::path folder;
    VirtualClock unused;
    ScriptedDisplay display{unused};
    ScriptedKeyboard keys{unused};
    SystemClock clock;
    Console console{display, keys, clock};
    std::unique_ptr<OnDemandTonePlayer> player;
    std::unique_ptr<Speaker> speaker;
    int sampleRate = 0;
};

}  // namespace figgleberry::bench
