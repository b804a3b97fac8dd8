#include "platform/web/dom_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace figgleberry {
namespace {

using namespace std::string_literals;

struct KeyCase {
    const char* key;
    DomModifiers modifiers;
    std::string entry;
};

// The browser's `key` values, as a keyboard with a US, a German and a French layout gives them.
const KeyCase kCases[] = {
    {"a", {}, "a"},
    {"A", {}, "A"},
    {"7", {}, "7"},
    {" ", {}, " "},
    {"Enter", {}, "\r"},
    {"Escape", {}, "\x1B"},
    {"Backspace", {}, "\b"},
    {"Tab", {}, "\t"},
    {"ArrowUp", {}, "\0\x48"s},
    {"ArrowDown", {}, "\0\x50"s},
    {"ArrowLeft", {}, "\0\x4B"s},
    {"ArrowRight", {}, "\0\x4D"s},
    {"Home", {}, "\0\x47"s},
    {"End", {}, "\0\x4F"s},
    {"PageUp", {}, "\0\x49"s},
    {"PageDown", {}, "\0\x51"s},
    {"Insert", {}, "\0\x52"s},
    {"Delete", {}, "\0\x53"s},
    {"F1", {}, "\0\x3B"s},
    {"F10", {}, "\0\x44"s},
    {"F12", {}, "\0\x86"s},
    {"ü", {}, "\x81"},  // code page 437's ü
    {"é", {}, "\x82"},
    {"€", {}, ""},  // not in the code page
    {"Shift", {}, ""},
    {"Control", {true, false}, ""},
    {"Dead", {}, ""},
    {"Unidentified", {}, ""},
    {"a", {true, false}, "\x01"},
    {"Z", {true, false}, "\x1A"},
    {"5", {true, false}, ""},
    {"@", {true, true}, "@"},  // AltGr on Windows reports Ctrl and Alt: the character counts
    {"Enter", {false, true}, "\r"},
};

TEST(DomKeysTest, MapsEachKeyAsTheWindowDoes) {
    for (const auto& entry : kCases) {
        EXPECT_EQ(entryOfDomKey(entry.key, entry.modifiers), entry.entry) << entry.key;
    }
}

}  // namespace
}  // namespace figgleberry
