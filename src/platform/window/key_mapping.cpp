/*
 * Sorts a key-down into an entry that is complete at once or a character that must wait for its
 * text event, and cuts such text into one-byte entries. The tests run from the most specific to
 * the most general, and the first that matches decides, so their order is part of the result.
 * Nothing is kept between calls; pairing a key-down with its text is left to the caller.
 */
#include "platform/window/key_mapping.h"

#include <array>

#include "platform/cp437.h"

namespace figgleberry {
namespace {

struct ExtendedKey {
    SDL_Keycode key;
    std::uint8_t scanCode;
};

// The PC keyboard's scan codes, which a program of the text-mode era saw after the 0 of an extended key.
constexpr std::array kExtendedKeys{
    ExtendedKey{SDLK_UP, 0x48},     ExtendedKey{SDLK_DOWN, 0x50},     ExtendedKey{SDLK_LEFT, 0x4B},
    ExtendedKey{SDLK_RIGHT, 0x4D},  ExtendedKey{SDLK_HOME, 0x47},     ExtendedKey{SDLK_END, 0x4F},
    ExtendedKey{SDLK_PAGEUP, 0x49}, ExtendedKey{SDLK_PAGEDOWN, 0x51}, ExtendedKey{SDLK_INSERT, 0x52},
    ExtendedKey{SDLK_DELETE, 0x53}, ExtendedKey{SDLK_F1, 0x3B},       ExtendedKey{SDLK_F2, 0x3C},
    ExtendedKey{SDLK_F3, 0x3D},     ExtendedKey{SDLK_F4, 0x3E},       ExtendedKey{SDLK_F5, 0x3F},
    ExtendedKey{SDLK_F6, 0x40},     ExtendedKey{SDLK_F7, 0x41},       ExtendedKey{SDLK_F8, 0x42},
    ExtendedKey{SDLK_F9, 0x43},     ExtendedKey{SDLK_F10, 0x44},      ExtendedKey{SDLK_F12, 0x86},
};

// With Num Lock off the keypad is the cursor block, as on the PC.
constexpr std::array kKeypadCursorKeys{
    ExtendedKey{SDLK_KP_8, 0x48},      ExtendedKey{SDLK_KP_2, 0x50}, ExtendedKey{SDLK_KP_4, 0x4B},
    ExtendedKey{SDLK_KP_6, 0x4D},      ExtendedKey{SDLK_KP_7, 0x47}, ExtendedKey{SDLK_KP_1, 0x4F},
    ExtendedKey{SDLK_KP_9, 0x49},      ExtendedKey{SDLK_KP_3, 0x51}, ExtendedKey{SDLK_KP_0, 0x52},
    ExtendedKey{SDLK_KP_PERIOD, 0x53},
};

template <std::size_t N>
const ExtendedKey* find(const std::array<ExtendedKey, N>& table, SDL_Keycode key) {
    for (const auto& entry : table) {
        if (entry.key == key) {
            return &entry;
        }
    }
    return nullptr;
}

KeyDownMeaning entry(std::string text) {
    return {KeyDownMeaning::Source::Key, std::move(text)};
}
KeyDownMeaning extended(std::uint8_t scanCode) {
    // The braces build a two-byte string, so Up gives 0, 0x48; a C string would end at the leading
    // 0.
    return entry(std::string{'\0', static_cast<char>(scanCode)});
}
KeyDownMeaning fromText() {
    return {KeyDownMeaning::Source::Text, {}};
}

// Keypad keycodes carry SDL's scan code bit, so the character ranges in meaningOfKeyDown miss
// them. The two ranges leave out Enter, which lies between plus and 1.
bool isKeypadCharacter(SDL_Keycode key) {
    return (key >= SDLK_KP_1 && key <= SDLK_KP_PERIOD) || (key >= SDLK_KP_DIVIDE && key <= SDLK_KP_PLUS);
}

}  // namespace

KeyDownMeaning meaningOfKeyDown(SDL_Keycode key, std::uint16_t modifiers) {
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return entry("\r");
        case SDLK_ESCAPE: return entry("\x1B");
        case SDLK_BACKSPACE: return entry("\b");
        case SDLK_TAB: return entry("\t");
        default: break;
    }
    // Looked up before Ctrl is tested, so Ctrl+Up gives the same entry as Up.
    if (const auto* found = find(kExtendedKeys, key)) {
        return extended(found->scanCode);
    }
    if ((modifiers & KMOD_NUM) == 0) {
        if (const auto* found = find(kKeypadCursorKeys, key)) {
            return extended(found->scanCode);
        }
    }
    // Ctrl together with Alt does not count, so such a key can still give a character through its
    // text. Ctrl+C gives 3, while Ctrl+1 gives an empty entry.
    const bool control = (modifiers & KMOD_CTRL) != 0 && (modifiers & KMOD_ALT) == 0;
    if (control) {
        // A terminal sends Ctrl+A as code 1; the window does the same, and no text event comes.
        return key >= SDLK_a && key <= SDLK_z ? entry(std::string(1, static_cast<char>(key - SDLK_a + 1))) : entry({});
    }
    const bool printable = key >= SDLK_SPACE && key < SDLK_DELETE;
    // é (0xE9) passes, while F13 has the scan code bit set and ends as an empty entry.
    const bool beyondAscii = key > SDLK_DELETE && (key & SDLK_SCANCODE_MASK) == 0;
    if (printable || beyondAscii || isKeypadCharacter(key)) {
        return fromText();
    }
    // Modifiers, lock keys and keys without a character: a key press that queues nothing.
    return entry({});
}

std::vector<std::string> entriesOfText(std::string_view utf8) {
    std::vector<std::string> entries;
    std::size_t index = 0;
    while (index < utf8.size()) {
        // decodeUtf8 moves index past the character it reads, which is what ends the loop. For
        // "aé" the entries are 0x61 and 0x82.
        const int code = cp437CodeOf(decodeUtf8(utf8, index));
        if (code >= 0) {
            entries.emplace_back(1, static_cast<char>(code));
        }
    }
    return entries;
}

// Must be asked before meaningOfKeyDown, which ignores Alt on Enter and would return "\r".
bool togglesFullScreen(SDL_Keycode key, std::uint16_t modifiers) {
    const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
    return key == SDLK_F11 || (enter && (modifiers & KMOD_ALT) != 0);
}

}  // namespace figgleberry
