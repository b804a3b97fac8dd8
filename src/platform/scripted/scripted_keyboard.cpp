/*
 * Feeds scripted keys to the program and moves the virtual clock instead of waiting. The scripting
 * methods append timed keys to one queue, and nextKey() looks only at its front, so the entries
 * have to be in time order. Most of them get their time from nextSlot(), which counts from the
 * last queued key or from now, whichever is later.
 */
#include "platform/scripted/scripted_keyboard.h"

#include <algorithm>
#include <utility>

namespace figgleberry {

ScriptedKeyboard::ScriptedKeyboard(VirtualClock& clock) : clock_(clock) {}

std::optional<KeyPress> ScriptedKeyboard::nextKey(std::optional<std::chrono::nanoseconds> timeout) {
    const auto now = clock_.now();
    // A key already due is handed over without moving the clock, even when the timeout is zero.
    if (!script_.empty() && script_.front().time <= now) {
        KeyPress key = std::move(script_.front().key);
        script_.pop_front();
        return key;
    }
    if (timeout && *timeout <= std::chrono::nanoseconds::zero()) {
        return std::nullopt;
    }
    if (script_.empty()) {
        // With no key left and no timeout the wait could never end, so it throws.
        if (!timeout) {
            throw ScriptEnded();
        }
        clock_.advanceTo(now + *timeout);
        return std::nullopt;
    }
    const auto keyTime = script_.front().time;
    // A key due exactly at the timeout still counts: from 0 with a timeout of 50, a key at 50 is
    // returned, but one at 60 leaves the clock at 50 and returns nothing.
    if (timeout && now + *timeout < keyTime) {
        clock_.advanceTo(now + *timeout);
        return std::nullopt;
    }
    clock_.advanceTo(keyTime);
    KeyPress key = std::move(script_.front().key);
    script_.pop_front();
    return key;
}

void ScriptedKeyboard::press(std::chrono::nanoseconds time, KeyPress key) {
    // A time before the last queued key or before now is moved up to it, which keeps the queue in
    // order.
    script_.push_back({std::max(time, nextSlot(std::chrono::nanoseconds::zero())), std::move(key)});
}

std::chrono::nanoseconds ScriptedKeyboard::nextSlot(std::chrono::nanoseconds after) const {
    const auto last = script_.empty() ? clock_.now() : std::max(script_.back().time, clock_.now());
    return last + after;
}

void ScriptedKeyboard::type(std::string_view text, std::chrono::nanoseconds after, std::chrono::nanoseconds gap) {
    auto time = nextSlot(after);
    for (const char character : text) {
        script_.push_back({time, KeyPress{std::string(1, character)}});
        time += gap;
    }
}

void ScriptedKeyboard::pressExtended(unsigned char scanCode, std::chrono::nanoseconds after) {
    std::string entry(1, '\0');
    entry += static_cast<char>(scanCode);
    script_.push_back({nextSlot(after), KeyPress{std::move(entry)}});
}

void ScriptedKeyboard::pressModifier(std::chrono::nanoseconds after) {
    script_.push_back({nextSlot(after), KeyPress{}});
}

}  // namespace figgleberry
