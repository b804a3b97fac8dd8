#pragma once

#include <SDL_keyboard.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace figgleberry {

// What one key going down gives the key queue, decided from the key alone.
struct KeyDownMeaning {
    enum class Source {
        Key,   // `entry` is the whole entry: Enter, Esc, an extended key, a control code, or nothing at all
        Text,  // the character comes with the text event that follows, as the layout, Shift and dead keys make it
    };
    Source source = Source::Key;
    std::string entry;

    friend bool operator==(const KeyDownMeaning&, const KeyDownMeaning&) = default;
};

KeyDownMeaning meaningOfKeyDown(SDL_Keycode key, std::uint16_t modifiers);

// The key queue entries of a text event: one per character that code page 437 has; others are dropped.
std::vector<std::string> entriesOfText(std::string_view utf8);

// F11 and Alt+Enter belong to the window and never reach the game.
bool togglesFullScreen(SDL_Keycode key, std::uint16_t modifiers);

}  // namespace figgleberry
