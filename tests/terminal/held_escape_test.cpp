#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "console/console.h"
#include "console/keyboard_flush.h"
#include "platform/system/system_clock.h"
#include "platform/terminal/terminal_backend.h"

namespace figgleberry {
namespace {

using namespace std::chrono_literals;

enum ChildResult { kNextKeyWasX = 0, kNextKeyWasEscape = 1, kNextKeyWasOther = 2, kNoEscapeCame = 3 };

void tell(int pipe, char what) {
    ssize_t ignored = write(pipe, &what, 1);
    (void)ignored;
}

// The game's side, on the pseudo-terminal: an Esc arrives at the very end of a timed wait, so the
// wait returns while the backend still holds the byte to tell it from an arrow's first; then the
// keyboard is flushed, and the parent types "x". The next key must be that x.
int heldEscapeSession(int report) {
    SystemClock clock;
    TerminalBackend terminal(clock);
    Console console(terminal, terminal, terminal.clock());
    tell(report, 'w');
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, 10000) != 1) {
        return kNoEscapeCame;
    }
    console.pauseForDevice(1ms);
    flushKeyboard(console);
    tell(report, 'f');
    console.pauseForDevice(10s);
    const std::string key = console.pollKey();
    return key == "x" ? kNextKeyWasX : key == "\x1b" ? kNextKeyWasEscape : kNextKeyWasOther;
}

// Reads what the child sends to its screen (so that it never blocks on a full pseudo-terminal)
// until it reports `expected` on `reports`.
bool awaitReport(int master, int reports, char expected) {
    const auto giveUp = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < giveUp) {
        pollfd watched[2] = {{master, POLLIN, 0}, {reports, POLLIN, 0}};
        if (poll(watched, 2, 100) < 0) {
            return false;
        }
        if (watched[0].revents & POLLIN) {
            char screen[4096];
            if (read(master, screen, sizeof screen) <= 0) {
                return false;
            }
        }
        if (watched[1].revents & POLLIN) {
            char report = 0;
            return read(reports, &report, 1) == 1 && report == expected;
        }
    }
    return false;
}

TEST(TerminalKeyboard, AFlushDiscardsAnEscStillHeldToTellItFromAnArrow) {
    int reports[2];
    ASSERT_EQ(pipe(reports), 0);
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, &size);
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(reports[0]);
        setenv("TERM", "xterm-256color", 1);
        _exit(heldEscapeSession(reports[1]));
    }
    close(reports[1]);
    const bool waiting = awaitReport(master, reports[0], 'w');
    EXPECT_TRUE(waiting) << "the game on the pseudo-terminal did not start";
    if (waiting) {
        ASSERT_EQ(write(master, "\x1b", 1), 1);
        const bool flushed = awaitReport(master, reports[0], 'f');
        EXPECT_TRUE(flushed) << "the game did not get to its flush";
        // Well past the Esc's 40 ms, so that the x cannot join it as Alt-x.
        std::this_thread::sleep_for(200ms);
        ASSERT_EQ(write(master, "x", 1), 1);
    }
    int status = 0;
    // Keep reading the screen until the child ends.
    while (waitpid(child, &status, WNOHANG) == 0) {
        awaitReport(master, reports[0], '\0');
    }
    close(master);
    close(reports[0]);
    ASSERT_TRUE(WIFEXITED(status)) << "the game on the pseudo-terminal did not end by itself";
    EXPECT_NE(WEXITSTATUS(status), kNextKeyWasEscape) << "the held Esc survived the flush and reached the next read";
    EXPECT_EQ(WEXITSTATUS(status), kNextKeyWasX);
}

}  // namespace
}  // namespace figgleberry
