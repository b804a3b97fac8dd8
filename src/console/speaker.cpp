#include "console/speaker.h"

#include <algorithm>
#include <cmath>

#include "console/device_error.h"
#include "console/tune_reader.h"

namespace figgleberry {
namespace {

// A sound device makes its samples a buffer ahead and keeps its own pace, so the queue's estimate
// of when the music ends is only a guide: look again at least this often. A tune that follows a
// foreground one must be queued before the device has made the whole of the last silent gap.
constexpr std::chrono::milliseconds kLongestLook{2};
// How long to look away when the estimate says the music is over but the device is not done.
constexpr std::chrono::milliseconds kShortestLook{1};
// The longest a sound path may take to start beyond the music's own time, as long as a tune may
// take to be heard. One that starts later (a sound server waking a sleeping sink, a server that
// stopped answering) delays the music, not the game: the program goes on and the notes still
// sound whole behind it.
constexpr std::chrono::milliseconds kLongestStartDelay{30};

}  // namespace

Speaker::Speaker(Console& console, ToneOutput& output) : console_(console), output_(output) {
    output_.attach(queue_);
}

Speaker::~Speaker() {
    output_.detach();
}

void Speaker::playTune(std::string_view text) {
    const auto entries = readTune(text, settings_);
    enqueue(entries);
    if (settings_.playMode == PlayMode::Foreground) {
        waitUntilQuiet();
    }
}

void Speaker::tone(int frequency, float ticks) {
    if ((frequency != 0 && frequency < 37) || frequency > 32767 || !(ticks >= 0.0F && ticks < 65536.0F)) {
        throw DeviceError(ErrorNumber::IllegalFunctionCall, "Speaker::tone");
    }
    if (ticks == 0.0F) {
        queue_.clear();
        output_.silence();
        return;
    }
    if (settings_.playMode == PlayMode::Foreground) {
        waitUntilQuiet();
    }
    const auto duration = std::chrono::nanoseconds{std::llround(static_cast<double>(ticks) * kTimerTick.count())};
    const ToneEntry entry{true, static_cast<std::uint16_t>(frequency), duration};
    enqueue(std::span(&entry, 1));
}

void Speaker::reset() {
    queue_.clear();
    output_.silence();
    settings_ = TuneSettings{};
}

void Speaker::enqueue(std::span<const ToneEntry> entries) {
    if (entries.empty()) {
        return;
    }
    queue_.append(entries);
    output_.start();
}

void Speaker::waitUntilQuiet() {
    const auto started = console_.now();
    const auto giveUp = started + queue_.timeUntilQuiet(started) + kLongestStartDelay;
    while (queue_.busy()) {
        const auto now = console_.now();
        if (now >= giveUp) {
            return;
        }
        const auto left = queue_.timeUntilQuiet(now);
        const auto look = left > std::chrono::nanoseconds::zero()
                              ? std::min<std::chrono::nanoseconds>(left, kLongestLook)
                              : std::chrono::nanoseconds{kShortestLook};
        console_.idle(std::min<std::chrono::nanoseconds>(look, giveUp - now));
    }
}

}  // namespace figgleberry
