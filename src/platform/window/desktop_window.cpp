#include "platform/window/desktop_window.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "platform/glyphs/frame_placement.h"
#include "platform/sdl/sdl_settings.h"
#include "platform/termination.h"
#include "platform/window/key_mapping.h"

namespace figgleberry {
namespace {

using namespace std::chrono_literals;

// The text mode's blink: about twice a second, the foreground shown and hidden for equal halves.
constexpr auto kBlinkHalfPeriod = 250ms;

[[noreturn]] void fail(const std::string& what) {
    throw WindowError(what + ": " + SDL_GetError());
}

// SDL falls back on these when no display answers; a window on them is never seen.
bool showsNothing(const char* driver) {
    return SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0 ||
           SDL_strcasecmp(driver, "evdev") == 0;
}

constexpr std::string_view kInATerminal = "; in a terminal, `figgleberry --terminal` plays there";

std::string noDisplayMessage() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        return "cannot open a window: DISPLAY is not set, so there is no desktop to open it on" +
               std::string(kInATerminal);
    }
    return "cannot open a window: the display DISPLAY=" + std::string(display) + " does not answer" +
           std::string(kInATerminal);
}

}  // namespace

DesktopWindow::VideoSubsystem::VideoSubsystem() {
    // The window starts SDL, on the program's thread, before the sound module may use it.
    applySdlSettings();
    // A game left waiting at a prompt lets the screen sleep like any other window (SDL keeps it awake).
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The frame is drawn on the processor: it goes straight into the window's shared memory, and
    // SDL must not load a GL driver to show it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // With no Wayland compositor named, SDL's attempt to reach one only leaves its client library's
    // complaint on standard error; SDL_VIDEODRIVER set by hand still decides.
    if (const char* wayland = std::getenv("WAYLAND_DISPLAY"); wayland == nullptr || *wayland == '\0') {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw WindowError(noDisplayMessage() + " (" + SDL_GetError() + ")");
    }
    // A driver without a screen only when asked for by name, as the tests do.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && showsNothing(driver) && (asked == nullptr || SDL_strcasecmp(asked, driver) != 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError(noDisplayMessage());
    }
}

DesktopWindow::VideoSubsystem::~VideoSubsystem() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

DesktopWindow::DesktopWindow(Cp437Font font) : font_(std::move(font)) {
    int zoom = 1;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        zoom = defaultZoom(usable.w, usable.h);
    }
    window_.reset(SDL_CreateWindow("Figgleberry", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kFrameWidth * zoom,
                                   kFrameHeight * zoom, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) {
        fail("cannot open a window");
    }
    // Below one whole zoom step the picture would shrink and its digits blur.
    SDL_SetWindowMinimumSize(window_.get(), kFrameWidth, kFrameHeight);
    SDL_StartTextInput();
    renderScreen(screen_, font_, phase_, frame_);
    showWhole();
}

DesktopWindow::~DesktopWindow() = default;

void DesktopWindow::present(const ScreenBuffer& screen) {
    const BlinkPhase phase = phaseAt(std::chrono::steady_clock::now());
    const bool phaseTurned = phase != phase_;
    phase_ = phase;
    const auto changed = renderChanges(screen_, screen, font_, phase_, phaseTurned, frame_);
    screen_ = screen;
    blinking_ = anyCellBlinks(screen_);
    show(changed);
}

void DesktopWindow::show(const std::vector<FrameRect>& changed) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
    if (surface == nullptr || surface != drawnInto_ || surface->w != drawnWidth_ || surface->h != drawnHeight_) {
        showWhole();
        return;
    }
    const FramePlacement place = placeFrame(surface->w, surface->h);
    const int zoom = place.width / kFrameWidth;
    // A window smaller than the frame shows it shrunk by a fraction: drawn whole, so that no
    // cell's edge is rounded apart from its neighbour's.
    if (zoom == 0 || place.width != zoom * kFrameWidth) {
        showWhole();
        return;
    }
    std::vector<SDL_Rect> targets;
    for (const FrameRect& part : changed) {
        SDL_Rect source{part.x, part.y, part.width, part.height};
        SDL_Rect target{place.x + part.x * zoom, place.y + part.y * zoom, part.width * zoom, part.height * zoom};
        SDL_BlitScaled(frameSurface_.get(), &source, surface, &target);
        targets.push_back(target);
    }
    if (!targets.empty()) {
        SDL_UpdateWindowSurfaceRects(window_.get(), targets.data(), static_cast<int>(targets.size()));
    }
}

void DesktopWindow::showWhole() {
    // The surface is in real pixels, larger than the window's size on a HiDPI screen.
    SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
    if (surface == nullptr) {
        fail("cannot draw in the window");
    }
    // Read as the window's own layout where that is the same 32-bit one, the frame blits without a conversion.
    const Uint32 layout =
        surface->format->format == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
    if (!frameSurface_ || frameSurface_->format->format != layout) {
        frameSurface_.reset(SDL_CreateRGBSurfaceWithFormatFrom(frame_.pixels.data(), kFrameWidth, kFrameHeight, 32,
                                                               kFrameWidth * static_cast<int>(sizeof(std::uint32_t)),
                                                               layout));
        if (!frameSurface_) {
            fail("cannot draw in the window");
        }
        SDL_SetSurfaceBlendMode(frameSurface_.get(), SDL_BLENDMODE_NONE);
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    const FramePlacement place = placeFrame(surface->w, surface->h);
    SDL_Rect target{place.x, place.y, place.width, place.height};
    SDL_BlitScaled(frameSurface_.get(), nullptr, surface, &target);
    SDL_UpdateWindowSurface(window_.get());
    drawnInto_ = surface;
    drawnWidth_ = surface->w;
    drawnHeight_ = surface->h;
}

BlinkPhase DesktopWindow::phaseAt(Instant now) const {
    return (now - blinkEpoch_) / kBlinkHalfPeriod % 2 == 0 ? BlinkPhase::Shown : BlinkPhase::Hidden;
}

void DesktopWindow::turnBlinkPhaseIfDue(Instant now) {
    if (blinking_ && phaseAt(now) != phase_) {
        phase_ = phaseAt(now);
        show(renderChanges(screen_, screen_, font_, phase_, true, frame_));
    }
}

std::optional<DesktopWindow::Instant> DesktopWindow::nextBlinkTurn(Instant now) const {
    if (!blinking_) {
        return std::nullopt;
    }
    return blinkEpoch_ + ((now - blinkEpoch_) / kBlinkHalfPeriod + 1) * kBlinkHalfPeriod;
}

std::optional<KeyPress> DesktopWindow::nextKey(std::optional<std::chrono::nanoseconds> timeout) {
    if (!pending_.empty()) {
        KeyPress key = std::move(pending_.front());
        pending_.pop_front();
        return key;
    }
    const auto start = std::chrono::steady_clock::now();
    const std::optional<Instant> deadline = timeout ? std::optional(start + *timeout) : std::nullopt;
    while (true) {
        const auto now = std::chrono::steady_clock::now();
        turnBlinkPhaseIfDue(now);
        std::optional<Instant> wake = deadline;
        if (const auto turn = nextBlinkTurn(now)) {
            wake = wake ? std::min(*wake, *turn) : *turn;
        }
        SDL_Event event;
        int got = 0;
        if (!wake) {
            got = SDL_WaitEvent(&event);
            if (got == 0) {
                fail("the window stopped delivering events");
            }
        } else {
            // Rounded up, so that a wait never ends a fraction of a millisecond early and spins.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*wake - now).count();
            got = left <= 0 ? SDL_PollEvent(&event) : SDL_WaitEventTimeout(&event, static_cast<int>(left));
        }
        if (got != 0) {
            if (auto key = handle(event)) {
                return key;
            }
        } else if (deadline && std::chrono::steady_clock::now() >= *deadline) {
            return std::nullopt;
        }
    }
}

std::optional<KeyPress> DesktopWindow::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: throw TerminationRequested{quitSignals_.received()};
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE: throw TerminationRequested{};
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESTORED: showWhole(); break;  // the same picture, placed for the new size
                default: break;
            }
            return std::nullopt;
        case SDL_KEYDOWN:
            if (togglesFullScreen(event.key.keysym.sym, event.key.keysym.mod)) {
                toggleFullScreen();
                return std::nullopt;
            }
            return keyPressOfKeyDown(event.key);
        case SDL_TEXTINPUT: return takeText(event.text.text);
        default: return std::nullopt;
    }
}

KeyPress DesktopWindow::keyPressOfKeyDown(const SDL_KeyboardEvent& key) {
    KeyDownMeaning meaning = meaningOfKeyDown(key.keysym.sym, key.keysym.mod);
    if (meaning.source == KeyDownMeaning::Source::Key) {
        return KeyPress{std::move(meaning.entry)};
    }
    // SDL queues a key's text right behind its key-down; a dead key or a character that code
    // page 437 lacks has none, and is still a key press for a timed wait.
    SDL_Event text;
    if (SDL_PeepEvents(&text, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) == 1) {
        if (auto press = takeText(text.text.text)) {
            return *press;
        }
    }
    return KeyPress{};
}

std::optional<KeyPress> DesktopWindow::takeText(const char* utf8) {
    for (auto& entry : entriesOfText(utf8)) {
        pending_.push_back(KeyPress{std::move(entry)});
    }
    if (pending_.empty()) {
        return std::nullopt;
    }
    KeyPress key = std::move(pending_.front());
    pending_.pop_front();
    return key;
}

void DesktopWindow::toggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace figgleberry
