#include "platform/web/dom_keys.h"

#include <array>
#include <cstdint>

#include "platform/cp437.h"

namespace figgleberry {
namespace {

struct NamedKey {
    std::string_view name;
    std::string_view entry;
};

using namespace std::string_view_literals;

// The PC keyboard's scan codes, which a program of the text-mode era saw after the 0 of an extended key.
constexpr std::array kNamedKeys{
    NamedKey{"Enter", "\r"},           NamedKey{"Escape", "\x1B"},
    NamedKey{"Backspace", "\b"},       NamedKey{"Tab", "\t"},
    NamedKey{"ArrowUp", "\0\x48"sv},   NamedKey{"ArrowDown", "\0\x50"sv},
    NamedKey{"ArrowLeft", "\0\x4B"sv}, NamedKey{"ArrowRight", "\0\x4D"sv},
    NamedKey{"Home", "\0\x47"sv},      NamedKey{"End", "\0\x4F"sv},
    NamedKey{"PageUp", "\0\x49"sv},    NamedKey{"PageDown", "\0\x51"sv},
    NamedKey{"Insert", "\0\x52"sv},    NamedKey{"Delete", "\0\x53"sv},
    NamedKey{"F1", "\0\x3B"sv},        NamedKey{"F2", "\0\x3C"sv},
    NamedKey{"F3", "\0\x3D"sv},        NamedKey{"F4", "\0\x3E"sv},
    NamedKey{"F5", "\0\x3F"sv},        NamedKey{"F6", "\0\x40"sv},
    NamedKey{"F7", "\0\x41"sv},        NamedKey{"F8", "\0\x42"sv},
    NamedKey{"F9", "\0\x43"sv},        NamedKey{"F10", "\0\x44"sv},
    NamedKey{"F12", "\0\x86"sv},
};

// A printable key's value is the one character it types, as the layout, Shift and dead keys made it.
bool isOneCharacter(std::string_view key) {
    if (key.empty()) {
        return false;
    }
    std::size_t index = 0;
    decodeUtf8(key, index);
    return index == key.size();
}

}  // namespace

std::string entryOfDomKey(std::string_view key, DomModifiers modifiers) {
    for (const auto& named : kNamedKeys) {
        if (named.name == key) {
            return std::string(named.entry);
        }
    }
    if (!isOneCharacter(key)) {
        return {};
    }
    std::size_t index = 0;
    const char32_t character = decodeUtf8(key, index);
    if (modifiers.control && !modifiers.alt) {
        // A terminal sends Ctrl+A as code 1; so does the window.
        const char32_t letter = character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character;
        return letter >= 'a' && letter <= 'z' ? std::string(1, static_cast<char>(letter - 'a' + 1)) : std::string{};
    }
    const int code = cp437CodeOf(character);
    return code >= 0 ? std::string(1, static_cast<char>(code)) : std::string{};
}

}  // namespace figgleberry
