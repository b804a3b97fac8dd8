/*
 * Drives a real DesktopWindow without a display: a test pushes SDL events or raises a signal, then
 * calls nextKey and looks at what comes back. Key and text events come out as code page 437
 * entries, an empty one standing for a press without a character. Closing the window, quitting or
 * a termination signal leaves nextKey as a TerminationRequested exception instead.
 */
#include "platform/window/desktop_window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/termination.h"

namespace figgleberry {
namespace {

using namespace std::chrono_literals;

// The window on SDL's display-less video driver: real SDL events, pushed by the test.
class DesktopWindowKeys : public ::testing::Test {
protected:
    // SDL reads the variable when its video starts, so it must be set before the first fixture
    // builds its window member; suite set-up runs before that.
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }

    DesktopWindow window{loadUnifont(unifontSearchPath())};

    static SDL_Event keyDown(SDL_Keycode key, std::uint16_t modifiers = KMOD_NONE) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = key;
        event.key.keysym.mod = modifiers;
        return event;
    }
    static SDL_Event keyUp(SDL_Keycode key) {
        SDL_Event event = keyDown(key);
        event.type = SDL_KEYUP;
        event.key.state = SDL_RELEASED;
        return event;
    }
    static SDL_Event text(const char* utf8) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        // The event starts zeroed and the copy stops one byte short of the array, so the text
        // always ends in a null byte.
        std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
        return event;
    }
    static SDL_Event ofType(Uint32 type) {
        SDL_Event event{};
        event.type = type;
        return event;
    }

    // Every key press the window makes of the events, in order.
    std::vector<std::string> pressesOf(std::vector<SDL_Event> events) {
        for (auto& event : events) {
            SDL_PushEvent(&event);
        }
        std::vector<std::string> presses;
        // With a zero timeout nextKey returns nothing once the queued events yield no further
        // press, which ends the loop. An empty entry is still a press and is kept.
        while (auto key = window.nextKey(0ns)) {
            presses.push_back(key->entry);
        }
        return presses;
    }
};

TEST_F(DesktopWindowKeys, KeyEventsBecomeKeyQueueEntries) {
    const struct {
        const char* name;
        std::vector<SDL_Event> events;
        std::vector<std::string> presses;
    } cases[] = {
        {"a letter with its text", {keyDown(SDLK_a), text("a"), keyUp(SDLK_a)}, {"a"}},
        {"Shift alone, then a capital",
         {keyDown(SDLK_LSHIFT, KMOD_LSHIFT), keyDown(SDLK_a, KMOD_LSHIFT), text("A")},
         {"", "A"}},
        {"an arrow and Enter", {keyDown(SDLK_UP), keyDown(SDLK_RETURN)}, {std::string{'\0', '\x48'}, "\r"}},
        {"a dead key: no text of its own", {keyDown(SDLK_BACKQUOTE)}, {""}},
        {"its accented letter, as text alone", {text("é")}, {"\x82"}},
        {"two characters in one text event", {keyDown(SDLK_e), text("^e")}, {"^", "e"}},
        {"a key whose character code page 437 lacks", {keyDown(SDLK_e, KMOD_RALT), text("€")}, {""}},
        {"F11 and Alt+Enter belong to the window", {keyDown(SDLK_F11), keyDown(SDLK_RETURN, KMOD_LALT)}, {}},
        {"releases and the mouse are no key presses", {keyUp(SDLK_a), ofType(SDL_MOUSEMOTION)}, {}},
    };
    // All cases share one window, so a press or state left over from one case would show up in the
    // next.
    for (const auto& c : cases) {
        EXPECT_EQ(pressesOf(c.events), c.presses) << c.name;
    }
}

TEST_F(DesktopWindowKeys, WaitsTheWholeTimeoutWhenNoKeyComes) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(window.nextKey(60ms));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 60ms);
}

TEST_F(DesktopWindowKeys, ClosingTheWindowEndsTheWait) {
    SDL_Event close = ofType(SDL_WINDOWEVENT);
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&close);
    // No timeout means waiting without limit, so only the exception can end this call.
    EXPECT_THROW(window.nextKey(std::nullopt), TerminationRequested);
    SDL_Event quit = ofType(SDL_QUIT);
    SDL_PushEvent(&quit);
    EXPECT_THROW(window.nextKey(std::nullopt), TerminationRequested);
}

class DesktopWindowSignals : public DesktopWindowKeys, public ::testing::WithParamInterface<int> {};

TEST_P(DesktopWindowSignals, EndTheWaitWithTheirNumber) {
    // The handler runs before raise returns, so the signal has already arrived when the wait
    // begins. Without a handler, the default action of these signals would end the test process.
    raise(GetParam());
    try {
        // The limit turns a missed signal into a failure after ten seconds rather than a hang.
        window.nextKey(10s);
        FAIL() << "the wait went on";
    } catch (const TerminationRequested& termination) {
        EXPECT_EQ(termination.signal, GetParam());
    }
}

INSTANTIATE_TEST_SUITE_P(TerminationSignals, DesktopWindowSignals, ::testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT));

}  // namespace
}  // namespace figgleberry
