#pragma once

#include <string_view>

#include "console/console.h"
#include "console/tune_settings.h"
#include "platform/tone_output.h"
#include "platform/tone_queue.h"

namespace figgleberry {

// The program's music: tune texts and tones go into one queue that the output plays in the
// background. Waits for music go through the Console, so the screen is shown while they last.
class Speaker {
public:
    Speaker(Console& console, ToneOutput& output);
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    // Queues the text's notes; in foreground mode (as the text leaves it) waits until the last
    // counted entry has sounded. Error 5 for a malformed text.
    void playTune(std::string_view text);
    // Queues `frequency` Hz (37 to 32767, or 0 for silence) for `ticks` timer ticks (0 to 65535);
    // in foreground mode it first waits for the music already queued. A duration of 0 silences
    // the speaker and empties the queue instead. Error 5 for an argument out of range.
    void tone(int frequency, float ticks);
    // Cuts off whatever is queued or sounding and puts the tune settings back to their initial values.
    void reset();

    const TuneSettings& settings() const { return settings_; }
    bool busy() const { return queue_.busy(); }

private:
    void enqueue(std::span<const ToneEntry> entries);
    void waitUntilQuiet();

    Console& console_;
    ToneOutput& output_;
    ToneQueue queue_;
    TuneSettings settings_;
};

}  // namespace figgleberry
