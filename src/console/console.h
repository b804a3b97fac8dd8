#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/screen_buffer.h"

namespace figgleberry {

// One timer tick of the PC clock, 65536/1193182 s: the unit of timed waits and tone durations.
constexpr std::chrono::nanoseconds kTimerTick{54'925'494};

// The cell grid with its print rules, the key queue, the timed wait and the clock. The game
// draws only through this class; what it prints stays until something is printed over it.
class Console {
public:
    Console(Display& display, Keyboard& keyboard, Clock& clock);

    void setWidth(int columns);
    void clear();
    void locate(int row, int column);
    void setColor(int foreground, int background);
    void print(std::string_view text);
    void printLine(std::string_view text = {});
    void printNumber(std::int16_t number);
    void printNumberLine(std::int16_t number);

    // The oldest key of the queue: 1 or 2 characters, or empty when none is waiting. Never waits.
    std::string pollKey();
    // Drops the key the keyboard still holds undecided (see Keyboard::discardHeldKey).
    void discardHeldKey();
    // Tells the keyboard what the waiting field takes (see Keyboard::awaitKeys).
    void awaitKeys(AwaitedKeys keys);
    // Waits n seconds (n = 0: no limit) or until a key goes down during the wait; that key stays queued.
    void sleep(int seconds);
    float timeOfDay();
    std::string dateText();

    // For a polling loop that found the queue empty: blocks, without spinning, until the
    // keyboard reports one more key press (which may queue nothing, as Shift alone does).
    void awaitKeyPress();
    // Shows the screen and lets `duration` pass without touching the key queue.
    void idle(std::chrono::nanoseconds duration);
    // How a service waits for a slow device: shows the screen and lets at most `longest` pass,
    // ending early when a key goes down (it stays queued). The keyboard's wait is also where a
    // request to end the program is taken, so such a wait never holds the program.
    void pauseForDevice(std::chrono::nanoseconds longest);
    // Sends the grid to the display if anything changed since the last time.
    void present();

    const ScreenBuffer& screen() const { return screen_; }
    int cursorRow() const { return cursorRow_; }
    int cursorColumn() const { return cursorColumn_; }
    int width() const { return screen_.width; }
    std::chrono::nanoseconds now() { return clock_.now(); }

private:
    void printItem(std::string_view text, bool endLine);
    void lineEnd();
    void blankRow(int row);
    void drainKeyboard();
    void enqueue(const KeyPress& key);
    std::uint8_t attribute() const;

    Display& display_;
    Keyboard& keyboard_;
    Clock& clock_;
    ScreenBuffer screen_;
    bool changed_ = true;
    int cursorRow_ = 1;
    int cursorColumn_ = 1;
    int foreground_ = 7;
    int background_ = 0;
    std::deque<std::string> keyQueue_;
};

}  // namespace figgleberry
