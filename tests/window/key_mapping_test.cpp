/*
 * Tables of expected results for the functions that translate SDL keyboard input. meaningOfKeyDown
 * decides whether a key-down event gives the entry itself or leaves it to the text event,
 * entriesOfText turns that text into entries, and togglesFullScreen picks out the key combinations
 * that switch full screen. An entry is a single code page 437 byte, a null byte followed by a scan
 * code, or empty for a key without a character.
 */
#include "platform/window/key_mapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace figgleberry {
namespace {

using Source = KeyDownMeaning::Source;

// Built from a list of characters because a null byte at the front would end a C string at once:
// extended(0x48) is the two bytes 00 48. The cast is needed for codes above 0x7F, such as F12's
// 0x86, which would otherwise be a narrowing conversion.
std::string extended(int scanCode) {
    return std::string{'\0', static_cast<char>(scanCode)};
}

TEST(KeyMapping, KeyDownEventsToKeyQueueEntries) {
    const struct {
        const char* name;
        // For a printing key the SDL keycode is the Unicode value of its unshifted character on
        // the current layout, hence 0xE4 for ä.
        SDL_Keycode key;
        std::uint16_t modifiers;
        // Source::Key with an empty entry is a press that gives no character, as Shift alone;
        // Source::Text with an empty entry means the character is to come from a text event. Num
        // Lock moves keypad 8 from the first source to the second, and Ctrl moves a to the first,
        // as 1, its place in the alphabet.
        KeyDownMeaning expected;
    } cases[] = {
        {"Enter", SDLK_RETURN, KMOD_NONE, {Source::Key, "\r"}},
        {"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, {Source::Key, "\r"}},
        {"Esc", SDLK_ESCAPE, KMOD_NONE, {Source::Key, "\x1B"}},
        {"Backspace", SDLK_BACKSPACE, KMOD_NONE, {Source::Key, "\b"}},
        {"Shift+Backspace", SDLK_BACKSPACE, KMOD_LSHIFT, {Source::Key, "\b"}},
        {"Tab", SDLK_TAB, KMOD_NONE, {Source::Key, "\t"}},
        {"Up", SDLK_UP, KMOD_NONE, {Source::Key, extended(0x48)}},
        {"Down", SDLK_DOWN, KMOD_NONE, {Source::Key, extended(0x50)}},
        {"Left", SDLK_LEFT, KMOD_NONE, {Source::Key, extended(0x4B)}},
        {"Right", SDLK_RIGHT, KMOD_NONE, {Source::Key, extended(0x4D)}},
        {"Home", SDLK_HOME, KMOD_NONE, {Source::Key, extended(0x47)}},
        {"End", SDLK_END, KMOD_NONE, {Source::Key, extended(0x4F)}},
        {"PgUp", SDLK_PAGEUP, KMOD_NONE, {Source::Key, extended(0x49)}},
        {"PgDn", SDLK_PAGEDOWN, KMOD_NONE, {Source::Key, extended(0x51)}},
        {"Ins", SDLK_INSERT, KMOD_NONE, {Source::Key, extended(0x52)}},
        {"Del", SDLK_DELETE, KMOD_NONE, {Source::Key, extended(0x53)}},
        {"F1", SDLK_F1, KMOD_NONE, {Source::Key, extended(0x3B)}},
        {"F10", SDLK_F10, KMOD_NONE, {Source::Key, extended(0x44)}},
        {"F12", SDLK_F12, KMOD_NONE, {Source::Key, extended(0x86)}},
        {"keypad 8, Num Lock off", SDLK_KP_8, KMOD_NONE, {Source::Key, extended(0x48)}},
        {"keypad period, Num Lock off", SDLK_KP_PERIOD, KMOD_NONE, {Source::Key, extended(0x53)}},
        {"keypad 8, Num Lock on", SDLK_KP_8, KMOD_NUM, {Source::Text, ""}},
        {"keypad 5, Num Lock off", SDLK_KP_5, KMOD_NONE, {Source::Text, ""}},
        {"keypad plus", SDLK_KP_PLUS, KMOD_NONE, {Source::Text, ""}},
        {"a", SDLK_a, KMOD_NONE, {Source::Text, ""}},
        {"Shift+a", SDLK_a, KMOD_LSHIFT, {Source::Text, ""}},
        {"Caps Lock on, a", SDLK_a, KMOD_CAPS, {Source::Text, ""}},
        {"7", SDLK_7, KMOD_NONE, {Source::Text, ""}},
        {"space", SDLK_SPACE, KMOD_NONE, {Source::Text, ""}},
        {"ä on a German layout", 0xE4, KMOD_NONE, {Source::Text, ""}},
        {"Alt+a", SDLK_a, KMOD_LALT, {Source::Text, ""}},
        {"Ctrl+a", SDLK_a, KMOD_LCTRL, {Source::Key, "\x01"}},
        {"Ctrl+z", SDLK_z, KMOD_RCTRL, {Source::Key, "\x1A"}},
        {"Ctrl+7", SDLK_7, KMOD_LCTRL, {Source::Key, ""}},
        {"Shift alone", SDLK_LSHIFT, KMOD_LSHIFT, {Source::Key, ""}},
        {"right Shift alone", SDLK_RSHIFT, KMOD_RSHIFT, {Source::Key, ""}},
        {"Ctrl alone", SDLK_LCTRL, KMOD_LCTRL, {Source::Key, ""}},
        {"Alt alone", SDLK_LALT, KMOD_LALT, {Source::Key, ""}},
        {"AltGr alone", SDLK_RALT, KMOD_RALT, {Source::Key, ""}},
        {"Caps Lock", SDLK_CAPSLOCK, KMOD_NONE, {Source::Key, ""}},
        {"Num Lock", SDLK_NUMLOCKCLEAR, KMOD_NONE, {Source::Key, ""}},
        {"the Windows key", SDLK_LGUI, KMOD_LGUI, {Source::Key, ""}},
        {"Pause", SDLK_PAUSE, KMOD_NONE, {Source::Key, ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(meaningOfKeyDown(c.key, c.modifiers), c.expected) << c.name;
    }
}

TEST(KeyMapping, TextEventsGiveOneCodePage437EntryPerCharacter) {
    const struct {
        const char* utf8;
        // One entry for each character the code page has: "^e" gives two, while a character it
        // lacks and an empty text give none.
        std::vector<std::string> expected;
    } cases[] = {
        {"a", {"a"}},       {"A", {"A"}},    {"7", {"7"}},    {" ", {" "}}, {"ä", {"\x84"}},
        {"é", {"\x82"}},    {"£", {"\x9C"}}, {"ñ", {"\xA4"}}, {"€", {}},  // code page 437 has no euro sign
        {"^e", {"^", "e"}}, {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(entriesOfText(c.utf8), c.expected) << c.utf8;
    }
}

TEST(KeyMapping, F11AndAltEnterToggleFullScreenAndNothingElseDoes) {
    EXPECT_TRUE(togglesFullScreen(SDLK_F11, KMOD_NONE));
    EXPECT_TRUE(togglesFullScreen(SDLK_RETURN, KMOD_LALT));
    // Either Alt key and either Enter key will do, and Num Lock being on must not get in the way.
    EXPECT_TRUE(togglesFullScreen(SDLK_KP_ENTER, KMOD_RALT | KMOD_NUM));
    EXPECT_FALSE(togglesFullScreen(SDLK_RETURN, KMOD_NONE));
    // Enter needs Alt in particular; another modifier such as Ctrl is not enough.
    EXPECT_FALSE(togglesFullScreen(SDLK_RETURN, KMOD_LCTRL));
    EXPECT_FALSE(togglesFullScreen(SDLK_F10, KMOD_NONE));
}

}  // namespace
}  // namespace figgleberry
