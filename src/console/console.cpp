/*
 * Keeps the screen as a grid in memory and hands it to the display only when something has
 * changed. Printing writes cells at the cursor in the current colour and sets changed_; the
 * polling and waiting methods call present() first, so the player sees the latest drawing before
 * the program pauses. Keys move from the keyboard into keyQueue_ during those same calls, and
 * pollKey takes them out oldest first. Arguments out of range raise a DeviceError before any state
 * changes.
 */
#include "console/console.h"

#include <cstdio>

#include "console/device_error.h"
#include "console/number_text.h"

namespace figgleberry {
namespace {

void requireInRange(int value, int low, int high, const char* where) {
    if (value < low || value > high) {
        throw DeviceError(ErrorNumber::IllegalFunctionCall, where);
    }
}

// n seconds as the tick count of the PC timer (18.2 ticks a second, to the nearest tick).
int ticksForSeconds(int seconds) {
    // Whole-number form of 18.2 * n: n / 5 adds the full fifths, and a remainder of 3 or 4 leaves
    // .6 or .8, which rounds up. For 3 seconds, 54.6 becomes 54 + 0 + 1 = 55; for 8, 145.6 becomes
    // 144 + 1 + 1 = 146.
    const int remainder = seconds % 5;
    return 18 * seconds + seconds / 5 + ((remainder == 3 || remainder == 4) ? 1 : 0);
}

constexpr int kScrollRows = 24;

}  // namespace

Console::Console(Display& display, Keyboard& keyboard, Clock& clock)
    : display_(display), keyboard_(keyboard), clock_(clock) {}

void Console::setWidth(int columns) {
    if (columns != 40 && columns != 80) {
        throw DeviceError(ErrorNumber::IllegalFunctionCall, "Console::setWidth");
    }
    // Setting the width already in use keeps the picture and the cursor; only a real change wipes
    // them.
    if (columns == screen_.width) {
        return;
    }
    screen_.width = columns;
    for (auto& row : screen_.cells) {
        row.fill(Cell{});
    }
    cursorRow_ = 1;
    cursorColumn_ = 1;
    changed_ = true;
}

void Console::clear() {
    // Row 25 keeps its content. The cleared rows take the current background, so the colour must
    // be set before the call.
    for (int row = 1; row <= kScrollRows; ++row) {
        blankRow(row);
    }
    cursorRow_ = 1;
    cursorColumn_ = 1;
}

void Console::locate(int row, int column) {
    requireInRange(row, 1, kScreenRows, "Console::locate");
    requireInRange(column, 1, screen_.width, "Console::locate");
    cursorRow_ = row;
    cursorColumn_ = column;
}

void Console::setColor(int foreground, int background) {
    requireInRange(foreground, 0, 31, "Console::setColor");
    requireInRange(background, 0, 15, "Console::setColor");
    foreground_ = foreground;
    background_ = background;
}

void Console::print(std::string_view text) {
    printItem(text, false);
}
void Console::printLine(std::string_view text) {
    printItem(text, true);
}
void Console::printNumber(std::int16_t number) {
    printItem(numberText(number), false);
}
void Console::printNumberLine(std::int16_t number) {
    printItem(numberText(number), true);
}

void Console::printItem(std::string_view text, bool endLine) {
    // At column 30 of 40, 11 columns are left: 11 characters stay on the row, while 12 move to the
    // next row as a whole. After a full row the cursor is at width + 1, which gives 0 and no
    // wraparound. From column 1 a long text is simply split.
    const auto columnsLeft = static_cast<std::size_t>(screen_.width - cursorColumn_ + 1);
    if (cursorColumn_ > 1 && text.size() > columnsLeft) {
        lineEnd();
    }
    for (const char glyph : text) {
        // The wrap waits for the next glyph. A text that exactly fills the row therefore leaves
        // the cursor at width + 1, and printLine then moves down one row, not two.
        if (cursorColumn_ == screen_.width + 1) {
            lineEnd();
        }
        screen_.at(cursorRow_, cursorColumn_) = Cell{static_cast<std::uint8_t>(glyph), attribute()};
        ++cursorColumn_;
    }
    if (!text.empty()) {
        changed_ = true;
    }
    if (endLine) {
        lineEnd();
    }
}

void Console::lineEnd() {
    cursorColumn_ = 1;
    if (cursorRow_ < kScrollRows) {
        ++cursorRow_;
        return;
    }
    // Row 25 lies outside the scrolling area: a line end there scrolls rows 1 to 24 and stays on 24.
    for (int row = 1; row < kScrollRows; ++row) {
        screen_.cells[row - 1] = screen_.cells[row];
    }
    blankRow(kScrollRows);
    cursorRow_ = kScrollRows;
}

void Console::blankRow(int row) {
    const Cell blank{' ', attribute()};
    for (int column = 1; column <= screen_.width; ++column) {
        screen_.at(row, column) = blank;
    }
    changed_ = true;
}

std::uint8_t Console::attribute() const {
    return attributeOf(foreground_, background_);
}

void Console::present() {
    if (changed_) {
        display_.present(screen_);
        changed_ = false;
    }
}

void Console::enqueue(const KeyPress& key) {
    if (!key.entry.empty()) {
        keyQueue_.push_back(key.entry);
    }
}

void Console::drainKeyboard() {
    // A zero wait takes only what has already arrived. A key with an empty entry queues nothing
    // but does not stop the loop.
    while (auto key = keyboard_.nextKey(std::chrono::nanoseconds::zero())) {
        enqueue(*key);
    }
}

std::string Console::pollKey() {
    present();
    drainKeyboard();
    if (keyQueue_.empty()) {
        return {};
    }
    std::string key = std::move(keyQueue_.front());
    keyQueue_.pop_front();
    return key;
}

void Console::discardHeldKey() {
    keyboard_.discardHeldKey();
}

void Console::awaitKeys(AwaitedKeys keys) {
    keyboard_.awaitKeys(keys);
}

void Console::awaitKeyPress() {
    present();
    // Asks the keyboard once, so this can return with nothing queued; the caller's loop has to
    // poll again.
    if (auto key = keyboard_.nextKey(std::nullopt)) {
        enqueue(*key);
    }
}

void Console::sleep(int seconds) {
    if (seconds < 0) {
        throw DeviceError(ErrorNumber::IllegalFunctionCall, "Console::sleep");
    }
    present();
    // Keys that arrived before the wait began count as already queued: they do not end it.
    drainKeyboard();
    if (seconds == 0) {
        // The keyboard may return without a key even when no limit is given, so it is asked again
        // until one comes. A key with an empty entry ends the wait too, though it queues nothing.
        while (true) {
            if (auto key = keyboard_.nextKey(std::nullopt)) {
                enqueue(*key);
                return;
            }
        }
    }
    const auto deadline = clock_.now() + ticksForSeconds(seconds) * kTimerTick;
    // The time left is worked out anew from a fixed deadline, so an early return without a key
    // neither ends nor lengthens the wait.
    for (auto remaining = deadline - clock_.now(); remaining > std::chrono::nanoseconds::zero();
         remaining = deadline - clock_.now()) {
        if (auto key = keyboard_.nextKey(remaining)) {
            enqueue(*key);
            return;
        }
    }
}

void Console::idle(std::chrono::nanoseconds duration) {
    present();
    clock_.sleepFor(duration);
}

void Console::pauseForDevice(std::chrono::nanoseconds longest) {
    present();
    if (auto key = keyboard_.nextKey(longest)) {
        enqueue(*key);
    }
}

float Console::timeOfDay() {
    present();
    const CalendarTime time = clock_.localTime();
    // Counting in whole hundredths keeps the sum exact, and the value is rounded to float only
    // once, at the end: 01:02:03.45 gives 372345, then 3723.45. The result starts again from 0 at
    // midnight.
    const long hundredths = ((time.hour * 60L + time.minute) * 60L + time.second) * 100L + time.hundredths;
    return static_cast<float>(static_cast<double>(hundredths) / 100.0);
}

std::string Console::dateText() {
    const CalendarTime time = clock_.localTime();
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", time.month, time.day, time.year);
    return text;
}

}  // namespace figgleberry
