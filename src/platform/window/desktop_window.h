#pragma once

#include <SDL.h>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "platform/glyphs/cp437_font.h"
#include "platform/glyphs/frame_renderer.h"
#include "platform/window/quit_signals.h"
#include "platform/window/window_frontend.h"

namespace figgleberry {

// The text screen in a desktop window through SDL's video subsystem, and the keyboard of that
// window. The frame is drawn on the processor straight into the window's own surface, so no GPU
// stack is loaded for a text screen; only the changed cells are drawn and sent, when the screen
// changed or a blink phase turns, and the whole window when the desktop asks (resize, expose). It
// sleeps in SDL_WaitEventTimeout otherwise. Closing the window raises TerminationRequested from
// the keyboard wait.
class DesktopWindow : public WindowFrontend {
public:
    explicit DesktopWindow(Cp437Font font);
    ~DesktopWindow() override;
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    void present(const ScreenBuffer& screen) override;
    std::optional<KeyPress> nextKey(std::optional<std::chrono::nanoseconds> timeout) override;

private:
    using Instant = std::chrono::steady_clock::time_point;

    void show(const std::vector<FrameRect>& changed);
    void showWhole();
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
    // The frame's pixels as a surface that blits straight into the window's.
    std::unique_ptr<SDL_Surface, Destroy<SDL_Surface, SDL_FreeSurface>> frameSurface_;
    // The window's surface the whole frame was last drawn into; SDL makes a new one on a resize.
    SDL_Surface* drawnInto_ = nullptr;
    int drawnWidth_ = 0;
    int drawnHeight_ = 0;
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
