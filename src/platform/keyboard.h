#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace figgleberry {

// One key going down. `entry` is what the key queue receives: one character for a key that
// produces one (Enter 13, Esc 27, Backspace 8, letters and digits their codes), two for an
// extended key (0, then the PC scan code), and nothing for a modifier pressed alone.
struct KeyPress {
    std::string entry;

    friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

// What the field waiting for the child's keys takes, so that a keyboard drawn on a touch screen can
// offer those keys first and a screen reader can say what is asked. Any: no field waits (a key
// to go on, or nothing at all).
enum class AwaitedKeys { Any, Digits, MenuLetter, Name };

// Porting seam for the keyboard. nextKey() returns the next key press, blocking at most for
// `timeout` (no timeout: until a key comes; zero: only what has already arrived). It must
// block on its input rather than spin, so that an idle prompt costs no CPU.
class Keyboard {
public:
    virtual ~Keyboard() = default;
    virtual std::optional<KeyPress> nextKey(std::optional<std::chrono::nanoseconds> timeout) = 0;
    // A flush has taken every key nextKey() gives at once: the key that input already received
    // but not yet decided will become (a terminal's lone Esc, held to tell it from an arrow's
    // first byte) is dropped too when it is decided. A keyboard that holds nothing does nothing.
    virtual void discardHeldKey() {}
    // From now on the program waits in a field that takes `keys`. A keyboard whose keys are all
    // there at once (a real one) does nothing.
    virtual void awaitKeys(AwaitedKeys keys) { static_cast<void>(keys); }
};

}  // namespace figgleberry
