#pragma once

#include <chrono>
#include <optional>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/shown_time_clock.h"
#include "platform/terminal/terminal_painter.h"
#include "platform/terminal/terminal_signals.h"

struct screen;  // ncurses' SCREEN, kept out of this header

namespace figgleberry {

// The game's screen and keyboard on the terminal it was started from. ncursesw reads the terminal's
// entry, sets its modes and puts it back; TerminalPainter draws the cells.
//
// The cell grid is centred in the terminal; its row 25 may be cut off, since the game never uses
// it. A terminal too small for 40 by 24 cells shows a request to enlarge it instead, and the
// game stands still behind it: present() and nextKey() return only once the terminal is large
// enough again, keys typed meanwhile are dropped, and clock() lets no time pass meanwhile, so
// every wait goes on for the rest of its time. Keys are read as raw bytes and decoded by
// KeyDecoder; a wait blocks in poll() on the terminal and on the signal pipe, so an idle prompt
// costs nothing. The terminal is put back as it was when the backend is destroyed, when the
// process is suspended, and by TerminalSignals on a crash.
class TerminalBackend : public Display, public Keyboard {
public:
    // Throws std::runtime_error when standard input and output are not a terminal. `machine`
    // is the time behind clock().
    explicit TerminalBackend(Clock& machine);
    ~TerminalBackend() override;
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;

    void present(const ScreenBuffer& screen) override;
    // Throws TerminationRequested when SIGTERM, SIGHUP, SIGINT or SIGQUIT arrived, or the terminal
    // hung up.
    std::optional<KeyPress> nextKey(std::optional<std::chrono::nanoseconds> timeout) override;
    void discardHeldKey() override;
    // The time the game's waits are to be measured in: it stands still while the game does.
    Clock& clock() { return clock_; }

private:
    bool tooSmall() const;
    // Returns how long the game stood still behind the request to enlarge the terminal.
    std::chrono::nanoseconds standStillWhileTooSmall();
    void takeSignals();
    void suspend();
    void resize();
    void readInput();
    void paint();

    TerminalSignals signals_;
    ShownTimeClock clock_;
    screen* screen_ = nullptr;
    std::optional<TerminalPainter> painter_;  // made once ncurses has read the terminal's entry
    KeyDecoder decoder_;
    ScreenBuffer wanted_;  // the latest grid presented by the game
    ScreenBuffer shown_;   // what the terminal shows of it
    bool shownValid_ = false;
    bool showingRequest_ = false;
};

}  // namespace figgleberry
