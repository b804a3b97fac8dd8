#include "platform/terminal/key_decoder.h"

#include <array>
#include <cstdint>

#include "platform/cp437.h"

namespace figgleberry {
namespace {

constexpr char kEscape = 0x1B;
// Longer than any key sequence a terminal sends; a run this long without a final byte is noise.
constexpr std::size_t kLongestSequence = 32;

// The PC extended keys a terminal can report, with their scan codes unmodified and with Shift,
// Ctrl or Alt held (Shift changes nothing for the cursor keys on a PC).
struct ExtendedKey {
    std::uint8_t plain, shift, ctrl, alt;
};

constexpr ExtendedKey kUp{72, 72, 141, 152};
constexpr ExtendedKey kDown{80, 80, 145, 160};
constexpr ExtendedKey kLeft{75, 75, 115, 155};
constexpr ExtendedKey kRight{77, 77, 116, 157};
constexpr ExtendedKey kHome{71, 71, 119, 151};
constexpr ExtendedKey kEnd{79, 79, 117, 159};
constexpr ExtendedKey kPageUp{73, 73, 132, 153};
constexpr ExtendedKey kPageDown{81, 81, 118, 161};
constexpr ExtendedKey kInsert{82, 82, 146, 162};
constexpr ExtendedKey kDelete{83, 83, 147, 163};
constexpr ExtendedKey kBackTab{15, 15, 15, 15};
constexpr std::array<ExtendedKey, 12> kFunctionKeys{{
    {59, 84, 94, 104},
    {60, 85, 95, 105},
    {61, 86, 96, 106},
    {62, 87, 97, 107},
    {63, 88, 98, 108},
    {64, 89, 99, 109},
    {65, 90, 100, 110},
    {66, 91, 101, 111},
    {67, 92, 102, 112},
    {68, 93, 103, 113},
    {133, 135, 137, 139},
    {134, 136, 138, 140},
}};

// Scan codes of Alt with a letter a to z, and with the digits 0 to 9.
constexpr std::array<std::uint8_t, 26> kAltLetters{30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                   49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
constexpr std::array<std::uint8_t, 10> kAltDigits{129, 120, 121, 122, 123, 124, 125, 126, 127, 128};

// xterm's modifier parameter is 1 + (Shift 1 | Alt 2 | Ctrl 4).
enum Modifier : int { kShift = 1, kAlt = 2, kCtrl = 4 };

KeyPress character(char code) {
    return KeyPress{std::string(1, code)};
}
KeyPress extended(std::uint8_t scanCode) {
    return KeyPress{std::string{'\0', static_cast<char>(scanCode)}};
}
// A key the PC keyboard has no code for: it counts as a key press but queues nothing.
KeyPress unmapped() {
    return KeyPress{};
}

KeyPress extended(const ExtendedKey& key, int modifiers) {
    if (modifiers & kCtrl) return extended(key.ctrl);
    if (modifiers & kAlt) return extended(key.alt);
    if (modifiers & kShift) return extended(key.shift);
    return extended(key.plain);
}

struct Parsed {
    bool complete = false;
    std::size_t length = 0;  // bytes taken when complete
    KeyPress key;
};

Parsed incomplete() {
    return Parsed{};
}
Parsed complete(std::size_t length, KeyPress key) {
    return Parsed{true, length, std::move(key)};
}

struct Parameters {
    int first = 1;
    int modifiers = 0;
};

Parameters parametersOf(std::string_view text) {
    Parameters parameters;
    int values[2] = {-1, -1};
    int index = 0;
    for (const char c : text) {
        if (c == ';') {
            if (++index == 2) break;
        } else if (c >= '0' && c <= '9') {
            values[index] = (values[index] < 0 ? 0 : values[index] * 10) + (c - '0');
            if (values[index] > 1000) values[index] = 1000;
        }
    }
    if (values[0] > 0) parameters.first = values[0];
    if (values[1] > 1) parameters.modifiers = values[1] - 1;
    return parameters;
}

// ESC [ n ~ (and rxvt's n ^ for Ctrl, n $ for Shift): the editing and function keys by number.
KeyPress numberedKey(int number, int modifiers) {
    switch (number) {
        case 1:
        case 7: return extended(kHome, modifiers);
        case 2: return extended(kInsert, modifiers);
        case 3: return extended(kDelete, modifiers);
        case 4:
        case 8: return extended(kEnd, modifiers);
        case 5: return extended(kPageUp, modifiers);
        case 6: return extended(kPageDown, modifiers);
        case 11:
        case 12:
        case 13:
        case 14:
        case 15: return extended(kFunctionKeys[number - 11], modifiers);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21: return extended(kFunctionKeys[number - 12], modifiers);
        case 23:
        case 24: return extended(kFunctionKeys[number - 13], modifiers);
        default: return unmapped();
    }
}

// The final letter shared by ESC [ and ESC O: cursor keys, Home, End and F1 to F4.
std::optional<KeyPress> letterKey(char final, int modifiers) {
    switch (final) {
        case 'A': return extended(kUp, modifiers);
        case 'B': return extended(kDown, modifiers);
        case 'C': return extended(kRight, modifiers);
        case 'D': return extended(kLeft, modifiers);
        case 'H': return extended(kHome, modifiers);
        case 'F': return extended(kEnd, modifiers);
        case 'P':
        case 'Q':
        case 'R':
        case 'S': return extended(kFunctionKeys[final - 'P'], modifiers);
        default: return std::nullopt;
    }
}

KeyPress csiKey(std::string_view parameters, char final) {
    const Parameters p = parametersOf(parameters);
    if (auto key = letterKey(final, p.modifiers)) return *key;
    switch (final) {
        case '~': return numberedKey(p.first, p.modifiers);
        case '^': return numberedKey(p.first, p.modifiers | kCtrl);
        case '$': return numberedKey(p.first, p.modifiers | kShift);
        case 'Z': return extended(kBackTab, 0);
        // rxvt's Shift with the cursor keys.
        case 'a':
        case 'b':
        case 'c':
        case 'd': return *letterKey(static_cast<char>(final - 'a' + 'A'), kShift);
        default: return unmapped();
    }
}

KeyPress ss3Key(std::string_view parameters, char final) {
    const Parameters p = parametersOf(parameters);
    if (auto key = letterKey(final, p.modifiers)) return *key;
    if (final >= 'a' && final <= 'd') return *letterKey(static_cast<char>(final - 'a' + 'A'), kCtrl);  // rxvt
    // The numeric keypad in application mode types what its keys show.
    if (final == 'M') return character('\r');
    if (final == 'X') return character('=');
    if (final >= 'j' && final <= 'y') return character("*+,-./0123456789"[final - 'j']);
    return unmapped();
}

bool isFinal(char c) {
    return c >= 0x40 && c <= 0x7E;
}
bool isParameter(char c) {
    return c >= 0x30 && c <= 0x3F;
}
bool isIntermediate(char c) {
    return c >= 0x20 && c <= 0x2F;
}

// ESC [ or ESC O followed by parameters, intermediates and a final byte, from `start`.
Parsed parseSequence(std::string_view received, std::size_t start, bool csi) {
    // Only the first kLongestSequence bytes may belong to the sequence, however they were split
    // into reads: the same bytes decode the same way whenever they arrive.
    const std::string_view bytes = received.substr(0, kLongestSequence);
    std::size_t index = start;
    if (csi && index < bytes.size() && bytes[index] == '[') {
        // The Linux console's F1 to F5: ESC [ [ A to ESC [ [ E.
        if (index + 1 == bytes.size()) return incomplete();
        const char final = bytes[index + 1];
        const bool known = final >= 'A' && final <= 'E';
        return complete(index + 2, known ? extended(kFunctionKeys[final - 'A'], 0) : unmapped());
    }
    while (index < bytes.size() && isParameter(bytes[index])) ++index;
    const std::string_view parameters = bytes.substr(start, index - start);
    // rxvt ends modified keys with '$', which would otherwise read as an intermediate byte.
    if (csi && index < bytes.size() && bytes[index] == '$' && !parameters.empty()) {
        return complete(index + 1, csiKey(parameters, '$'));
    }
    while (index < bytes.size() && isIntermediate(bytes[index])) ++index;
    if (index == bytes.size()) {
        return index == kLongestSequence ? complete(index, unmapped()) : incomplete();
    }
    const char final = bytes[index];
    if (!isFinal(final)) {
        // A broken sequence: drop what was read and decode the stray byte on its own.
        return complete(index, unmapped());
    }
    return complete(index + 1, csi ? csiKey(parameters, final) : ss3Key(parameters, final));
}

Parsed parseEscape(std::string_view bytes) {
    if (bytes.size() == 1) return incomplete();
    const char next = bytes[1];
    if (next == '[') return parseSequence(bytes, 2, true);
    if (next == 'O') return parseSequence(bytes, 2, false);
    // A terminal sends Alt with a letter or digit as Esc and that character at once.
    if (next >= 'a' && next <= 'z') return complete(2, extended(kAltLetters[next - 'a']));
    if (next >= 'A' && next <= 'Z') return complete(2, extended(kAltLetters[next - 'A']));
    if (next >= '0' && next <= '9') return complete(2, extended(kAltDigits[next - '0']));
    return complete(1, character(kEscape));
}

Parsed parseUtf8(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    const std::size_t length = lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead >= 0xF8) return complete(1, unmapped());
    for (std::size_t index = 1; index < length; ++index) {
        if (index == bytes.size()) return incomplete();
        if ((static_cast<unsigned char>(bytes[index]) & 0xC0) != 0x80) return complete(index, unmapped());
    }
    std::size_t position = 0;
    const int code = cp437CodeOf(decodeUtf8(bytes.substr(0, length), position));
    return complete(length, code > 0 ? character(static_cast<char>(code)) : unmapped());
}

Parsed parse(std::string_view bytes) {
    const auto byte = static_cast<unsigned char>(bytes[0]);
    if (byte == kEscape) return parseEscape(bytes);
    if (byte == 127 || byte == 8) return complete(1, character(8));
    if (byte == '\r' || byte == '\n') return complete(1, character('\r'));
    if (byte == 0) return complete(1, extended(3));  // Ctrl-@, as the PC keyboard reports it
    if (byte < 0x80) return complete(1, character(static_cast<char>(byte)));
    return parseUtf8(bytes);
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, std::chrono::nanoseconds now) {
    expire(now);
    if (pending_.empty()) {
        pendingSince_ = now;
    }
    pending_.append(bytes);
    decode(false, now);
}

void KeyDecoder::expire(std::chrono::nanoseconds now) {
    if (!pending_.empty() && now >= pendingSince_ + kEscapeTimeout) {
        decode(true, now);
    }
}

std::optional<std::chrono::nanoseconds> KeyDecoder::deadline() const {
    if (pending_.empty()) {
        return std::nullopt;
    }
    return pendingSince_ + kEscapeTimeout;
}

void KeyDecoder::discardPending() {
    discardingPending_ = !pending_.empty();
}

std::optional<KeyPress> KeyDecoder::take() {
    if (keys_.empty()) {
        return std::nullopt;
    }
    KeyPress key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

void KeyDecoder::decode(bool timedOut, std::chrono::nanoseconds now) {
    std::size_t start = 0;
    while (start < pending_.size()) {
        Parsed parsed = parse(std::string_view(pending_).substr(start));
        if (!parsed.complete) {
            if (!timedOut) break;
            // Nothing more came: a lone Esc byte was the Esc key; anything longer was cut off.
            const bool loneEscape = pending_.size() - start == 1 && pending_[start] == kEscape;
            parsed = complete(pending_.size() - start, loneEscape ? character(kEscape) : unmapped());
        }
        // The first key decoded from pending_ is the sequence that was pending.
        if (discardingPending_) {
            discardingPending_ = false;
        } else {
            keys_.push_back(std::move(parsed.key));
        }
        start += parsed.length;
    }
    if (start > 0 && start < pending_.size()) {
        // What is left came with the latest bytes: its wait starts now.
        pendingSince_ = now;
    }
    pending_.erase(0, start);
}

}  // namespace figgleberry
