#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/keyboard.h"

namespace figgleberry {

// Turns the bytes a terminal sends into the key presses of a PC keyboard: characters as their
// code page 437 codes, cursor and function keys as 0 and the PC scan code. It is fed bytes with
// the time they arrived and never touches a terminal, so every sequence can be tested as data.
//
// A lone Esc byte is ambiguous: it may be the Esc key or the start of an arrow's sequence that
// has not fully arrived. It becomes the Esc key only when nothing follows it within
// kEscapeTimeout; a sequence that stays incomplete that long is dropped, never read as Esc.
class KeyDecoder {
public:
    static constexpr std::chrono::milliseconds kEscapeTimeout{40};

    // Decodes `bytes` that arrived at `now`, after resolving whatever was left pending too long.
    void feed(std::string_view bytes, std::chrono::nanoseconds now);
    // Resolves an incomplete sequence whose time is up at `now`.
    void expire(std::chrono::nanoseconds now);
    // When the pending incomplete sequence will be resolved, if there is one.
    std::optional<std::chrono::nanoseconds> deadline() const;
    // The oldest decoded key press.
    std::optional<KeyPress> take();
    // The pending incomplete sequence, whatever it turns out to be, will give no key.
    void discardPending();

private:
    void decode(bool timedOut, std::chrono::nanoseconds now);

    std::string pending_;
    bool discardingPending_ = false;
    std::chrono::nanoseconds pendingSince_{};
    std::deque<KeyPress> keys_;
};

}  // namespace figgleberry
