#pragma once

#include <SDL.h>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/display.h"
#include "platform/glyphs/cp437_font.h"
#include "platform/glyphs/frame_renderer.h"
#include "platform/keyboard.h"
#include "platform/window/quit_signals.h"

namespace figgleberry {

// The window could not be opened (no desktop to open it on, or SDL failed); the message says why.
struct WindowError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The text screen in a desktop window through SDL's video subsystem, and the keyboard of that
// window. It draws only when the screen changed, a blink phase turns or the desktop asks for
// it (resize, expose), and sleeps in SDL_WaitEventTimeout otherwise. Closing the window raises
// TerminationRequested from the keyboard wait.
class DesktopWindow : public Display, public Keyboard {
public:
    explicit DesktopWindow(Cp437Font font);
    ~DesktopWindow() override;
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    void present(const ScreenBuffer& screen) override;
    std::optional<KeyPress> nextKey(std::optional<std::chrono::nanoseconds> timeout) override;

private:
    using Instant = std::chrono::steady_clock::time_point;

    void render();
    void upload();
    void show();
    BlinkPhase phaseAt(Instant now) const;
    void turnBlinkPhaseIfDue(Instant now);
    std::optional<Instant> nextBlinkTurn(Instant now) const;
    std::optional<KeyPress> handle(const SDL_Event& event);
    KeyPress keyPressOfKeyDown(const SDL_KeyboardEvent& key);
    std::optional<KeyPress> takeText(const char* utf8);
    void toggleFullScreen();

    // Holds SDL's video subsystem for as long as the window lives; the speaker holds audio on its own.
    struct VideoSubsystem {
        VideoSubsystem();
        ~VideoSubsystem();
        VideoSubsystem(const VideoSubsystem&) = delete;
        VideoSubsystem& operator=(const VideoSubsystem&) = delete;
    };
    template <typename T, void (*destroy)(T*)>
    struct Destroy {
        void operator()(T* object) const { destroy(object); }
    };

    Cp437Font font_;
    VideoSubsystem video_;
    std::unique_ptr<SDL_Window, Destroy<SDL_Window, SDL_DestroyWindow>> window_;
    std::unique_ptr<SDL_Renderer, Destroy<SDL_Renderer, SDL_DestroyRenderer>> renderer_;
    std::unique_ptr<SDL_Texture, Destroy<SDL_Texture, SDL_DestroyTexture>> texture_;
    QuitSignals quitSignals_;
    Instant blinkEpoch_ = std::chrono::steady_clock::now();
    ScreenBuffer screen_;
    Frame frame_;
    BlinkPhase phase_ = BlinkPhase::Shown;
    bool blinking_ = false;
    // Characters of one text event beyond the first wait here for the next calls.
    std::deque<KeyPress> pending_;
};

}  // namespace figgleberry
