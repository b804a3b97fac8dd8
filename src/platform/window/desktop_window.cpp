#include "platform/window/desktop_window.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "platform/glyphs/frame_placement.h"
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

// A GL driver that rasterises on the processor (llvmpipe in a virtual machine or on a virtual
// display) spends several times the CPU per frame of SDL's own software renderer.
bool rasterisesOnProcessor(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name).rfind("opengl", 0) != 0) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = getString != nullptr ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    if (name == nullptr) {
        return false;
    }
    const std::string_view driver(name);
    return driver.find("llvmpipe") != driver.npos || driver.find("softpipe") != driver.npos ||
           driver.find("Software Rasterizer") != driver.npos;
}

}  // namespace

DesktopWindow::VideoSubsystem::VideoSubsystem() {
    // Font pixels must stay square blocks at every zoom, never blurred.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // A game left waiting at a prompt lets the screen sleep like any other window (SDL keeps it awake).
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        fail("cannot open a window");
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
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
    const bool driverChosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    if (!renderer_ || (!driverChosen && rasterisesOnProcessor(renderer_.get()))) {
        renderer_.reset();
        // Straight into the X server's shared memory, not through GL again.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!renderer_) {
        fail("cannot draw in the window");
    }
    texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     kFrameWidth, kFrameHeight));
    if (!texture_) {
        fail("cannot draw in the window");
    }
    SDL_StartTextInput();
    render();
}

DesktopWindow::~DesktopWindow() = default;

void DesktopWindow::present(const ScreenBuffer& screen) {
    screen_ = screen;
    blinking_ = anyCellBlinks(screen_);
    phase_ = phaseAt(std::chrono::steady_clock::now());
    render();
}

void DesktopWindow::render() {
    renderScreen(screen_, font_, phase_, frame_);
    upload();
}

void DesktopWindow::upload() {
    SDL_UpdateTexture(texture_.get(), nullptr, frame_.pixels.data(),
                      kFrameWidth * static_cast<int>(sizeof(std::uint32_t)));
    show();
}

void DesktopWindow::show() {
    // The drawable size is in real pixels, larger than the window's size on a HiDPI screen.
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
    const FramePlacement place = placeFrame(width, height);
    const SDL_Rect target{place.x, place.y, place.width, place.height};
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &target);
    SDL_RenderPresent(renderer_.get());
}

BlinkPhase DesktopWindow::phaseAt(Instant now) const {
    return (now - blinkEpoch_) / kBlinkHalfPeriod % 2 == 0 ? BlinkPhase::Shown : BlinkPhase::Hidden;
}

void DesktopWindow::turnBlinkPhaseIfDue(Instant now) {
    if (blinking_ && phaseAt(now) != phase_) {
        phase_ = phaseAt(now);
        renderBlinkingCells(screen_, font_, phase_, frame_);
        upload();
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
                case SDL_WINDOWEVENT_RESTORED: show(); break;  // the same picture, placed for the new size
                default: break;
            }
            return std::nullopt;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: render(); return std::nullopt;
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
