#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>

namespace figgleberry {

// One thing the speaker sounds: a note, a pause, a tone, or the silent gap after a note.
struct ToneEntry {
    // Clear only for the gap after a note: a gap still waiting does not keep a tune "playing".
    bool counted = true;
    std::uint16_t frequency = 0;  // Hz; 0 is silence
    std::chrono::nanoseconds duration{0};

    friend bool operator==(const ToneEntry&, const ToneEntry&) = default;
};

// The first-in, first-out queue between the Speaker, which appends on the program's thread, and a
// player, which takes from the head on its own thread. Every operation holds the lock for its
// whole step, so a busy test never sees an entry half taken.
class ToneQueue {
public:
    void append(std::span<const ToneEntry> entries);
    // Drops everything waiting and the entry being played.
    void clear();
    // A counted entry is waiting or being played.
    bool busy() const;
    // How long after `now` busy() will turn false if nothing more is appended (zero when it already
    // is). Exact when the player's times are the program's clock; a real device's may run a little ahead.
    std::chrono::nanoseconds timeUntilQuiet(std::chrono::nanoseconds now) const;

    // For the player: the entry being played (if any) ended at `time`; the next one, if there is one,
    // starts then and counts as playing until the next take() or clear().
    std::optional<ToneEntry> take(std::chrono::nanoseconds time);

private:
    mutable std::mutex mutex_;
    std::deque<ToneEntry> waiting_;
    std::optional<ToneEntry> playing_;
    std::chrono::nanoseconds playingEnds_{0};
};

}  // namespace figgleberry
