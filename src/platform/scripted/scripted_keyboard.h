#pragma once

#include <chrono>
#include <deque>
#include <stdexcept>
#include <string_view>

#include "platform/keyboard.h"
#include "platform/scripted/virtual_clock.h"

namespace figgleberry {

// Raised when the program waits for a key with no limit and the script has none left: the
// scripted session is over and the test looks at what it left behind.
struct ScriptEnded : std::runtime_error {
    ScriptEnded() : std::runtime_error("the key script has ended") {}
};

// Keys scheduled at virtual times. A wait for a key jumps the virtual clock to the next key
// (or to the wait's deadline, whichever is first).
class ScriptedKeyboard : public Keyboard {
public:
    explicit ScriptedKeyboard(VirtualClock& clock);

    std::optional<KeyPress> nextKey(std::optional<std::chrono::nanoseconds> timeout) override;

    // Schedules one key press at `time` (not before the last scheduled one).
    void press(std::chrono::nanoseconds time, KeyPress key);
    // Schedules each character of `text` as one key, `gap` apart, the first `after` from the
    // last scheduled key or from now, whichever is later.
    void type(std::string_view text, std::chrono::nanoseconds after = std::chrono::milliseconds(1),
              std::chrono::nanoseconds gap = std::chrono::milliseconds(1));
    // Schedules an extended key (0, then the scan code), or a modifier (nothing queued).
    void pressExtended(unsigned char scanCode, std::chrono::nanoseconds after = std::chrono::milliseconds(1));
    void pressModifier(std::chrono::nanoseconds after = std::chrono::milliseconds(1));

    bool exhausted() const { return script_.empty(); }
    std::size_t remaining() const { return script_.size(); }

private:
    struct ScheduledKey {
        std::chrono::nanoseconds time;
        KeyPress key;
    };
    std::chrono::nanoseconds nextSlot(std::chrono::nanoseconds after) const;

    VirtualClock& clock_;
    std::deque<ScheduledKey> script_;
};

}  // namespace figgleberry
