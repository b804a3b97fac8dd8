/*
 * Feeds the key decoder bytes with hand-made times, so that timeouts are tested without waiting.
 * Each read goes in through feed, expire settles a sequence whose time has run out, and take hands
 * out finished keys until it has none. The table covers the decoding itself; the tests after it
 * cover the deadline of a pending Esc and the discarding of a held sequence. An empty entry stands
 * for input that counts as a key but queues nothing.
 */
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace figgleberry {
namespace {

using std::chrono::milliseconds;

// Bytes as they come from one read() of the terminal, `at` milliseconds after the start.
struct Read {
    int at;
    std::string bytes;
};

struct DecoderCase {
    const char* name;
    std::vector<Read> reads;
    int lookAt;  // when the decoder is asked for what it has
    std::vector<std::string> entries;
};

// GoogleTest finds this by overload and prints the case's name on a failure instead of its bytes.
void PrintTo(const DecoderCase& test, std::ostream* out) {
    *out << test.name;
}

std::string extended(int scanCode) {
    // The braces matter: they make a string of two characters, where parentheses would ask for
    // zero copies of the second and give an empty string.
    return std::string{'\0', static_cast<char>(scanCode)};
}

std::vector<std::string> decode(const DecoderCase& test) {
    KeyDecoder decoder;
    std::vector<std::string> entries;
    const auto drain = [&] {
        while (auto key = decoder.take()) entries.push_back(key->entry);
    };
    for (const Read& read : test.reads) {
        // There is no expire between the reads, so feed itself has to settle an Esc whose time is
        // up: Esc at 0 and x at 60 give Esc and x, not Alt-x.
        decoder.feed(read.bytes, milliseconds(read.at));
        drain();
    }
    decoder.expire(milliseconds(test.lookAt));
    drain();
    return entries;
}

// The timeout is 40 ms, so a lone Esc is undecided at 39 and a key at 40. A sequence is dropped at
// 32 bytes: Esc, [ and 30 of the 40 digits go as one empty entry, and the 10 digits left and the A
// come out as plain keys, whether they came in one read or two.
const DecoderCase kCases[] = {
    {"letters and digits", {{0, "aZ7"}}, 0, {"a", "Z", "7"}},
    {"both backspace codes", {{0, "\x7f\x08"}}, 0, {"\x08", "\x08"}},
    {"carriage return and line feed are Enter", {{0, "\r\n"}}, 0, {"\r", "\r"}},
    {"Esc alone after the timeout", {{0, "\x1b"}}, 40, {"\x1b"}},
    {"Esc not yet decided before the timeout", {{0, "\x1b"}}, 39, {}},
    {"arrow in one read", {{0, "\x1b[A"}}, 0, {extended(72)}},
    {"arrow split across reads", {{0, "\x1b"}, {20, "["}, {35, "B"}}, 100, {extended(80)}},
    {"arrow cut off is dropped, never Esc", {{0, "\x1b["}}, 100, {""}},
    {"Esc after the timeout, then a letter", {{0, "\x1b"}, {60, "x"}}, 60, {"\x1b", "x"}},
    {"Esc Esc is Esc, then an arrow", {{0, "\x1b\x1b[D"}}, 0, {"\x1b", extended(75)}},
    {"all four arrows, both encodings",
     {{0, "\x1b[C\x1b[D\x1bOA\x1bOB"}},
     0,
     {extended(77), extended(75), extended(72), extended(80)}},
    {"home and end, both encodings",
     {{0, "\x1b[H\x1b[F\x1b[1~\x1b[4~"}},
     0,
     {extended(71), extended(79), extended(71), extended(79)}},
    {"insert, delete, page up, page down",
     {{0, "\x1b[2~\x1b[3~\x1b[5~\x1b[6~"}},
     0,
     {extended(82), extended(83), extended(73), extended(81)}},
    {"F1 to F4 as SS3", {{0, "\x1bOP\x1bOQ\x1bOR\x1bOS"}}, 0, {extended(59), extended(60), extended(61), extended(62)}},
    {"F5, F10, F11, F12",
     {{0, "\x1b[15~\x1b[21~\x1b[23~\x1b[24~"}},
     0,
     {extended(63), extended(68), extended(133), extended(134)}},
    {"Linux console F1", {{0, "\x1b[[A"}}, 0, {extended(59)}},
    {"Ctrl-Right and Shift-F1 with modifiers", {{0, "\x1b[1;5C\x1b[1;2P"}}, 0, {extended(116), extended(84)}},
    {"Alt with a letter", {{0, "\x1bx"}}, 0, {extended(45)}},
    {"unknown sequence counts but queues nothing", {{0, "\x1b[99~q"}}, 0, {"", "q"}},
    {"overlong sequence dropped at its limit, whole",
     {{0, "\x1b[" + std::string(40, '1') + "A"}},
     0,
     {"", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "A"}},
    {"overlong sequence dropped at its limit, split",
     {{0, "\x1b[" + std::string(35, '1')}, {10, std::string(5, '1') + "A"}},
     10,
     {"", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "A"}},
    {"UTF-8 letter with a code page 437 code", {{0, "\xc3\xa9"}}, 0, {"\x82"}},
    {"UTF-8 box glyph", {{0, "\xe2\x95\x90"}}, 0, {"\xcd"}},
    {"UTF-8 split across reads", {{0, "\xc3"}, {10, "\xbc"}}, 10, {"\x81"}},
    {"UTF-8 without a code page 437 glyph", {{0, "\xe2\x82\xac"}}, 0, {""}},
    {"stray continuation byte", {{0, "\x80q"}}, 0, {"", "q"}},
    {"Ctrl-@ as the PC reports it", {{0, std::string(1, '\0')}}, 0, {extended(3)}},
};

class KeyDecoderTest : public ::testing::TestWithParam<DecoderCase> {};

TEST_P(KeyDecoderTest, DecodesBytesIntoKeyEntries) {
    EXPECT_EQ(decode(GetParam()), GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(Sequences, KeyDecoderTest, ::testing::ValuesIn(kCases), [](const auto& test) {
    std::string name;
    // GoogleTest takes only letters, digits and underscores in these names and needs them
    // distinct, so two cases must differ in more than punctuation. The cast keeps negative values
    // away from isalnum, which is undefined for them.
    for (const char c : std::string(test.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

TEST(KeyDecoderDeadline, PendingEscapeSetsTheWaitAndNothingElseDoes) {
    KeyDecoder decoder;
    decoder.feed("a", milliseconds(5));
    EXPECT_EQ(decoder.deadline(), std::nullopt);
    decoder.feed("\x1b", milliseconds(10));
    EXPECT_EQ(decoder.deadline(), milliseconds(10) + KeyDecoder::kEscapeTimeout);
    // The deadline itself counts as reached: 10 + 40 = 50.
    decoder.expire(milliseconds(50));
    EXPECT_EQ(decoder.deadline(), std::nullopt);
}

TEST(KeyDecoderDeadline, WhatIsLeftOfALaterReadWaitsItsOwnFullTime) {
    KeyDecoder decoder;
    decoder.feed("\x1b", milliseconds(0));
    decoder.feed("[A\x1b", milliseconds(30));  // completes the arrow, starts a new Esc
    // This is past the first Esc's limit of 40, but the second Esc came at 30 and has until 70.
    decoder.expire(milliseconds(45));
    ASSERT_EQ(decoder.take(), KeyPress{extended(72)});
    EXPECT_EQ(decoder.take(), std::nullopt);
    decoder.expire(milliseconds(70));
    EXPECT_EQ(decoder.take(), KeyPress{"\x1b"});
}

// A flush while a sequence is pending drops what the sequence becomes, and nothing after it.
TEST(KeyDecoderDiscard, TheHeldSequenceGivesNoKeyWhateverItBecomes) {
    const struct {
        const char* name;
        std::vector<Read> afterTheDiscard;
        int lookAt;
        std::vector<std::string> entries;
    } cases[] = {
        {"a lone Esc that times out", {}, 100, {}},
        {"the rest of an arrow, and a letter after it", {{20, "[A"}, {60, "q"}}, 100, {"q"}},
        {"an Esc after the held one, decided on its own", {{50, "\x1b"}}, 100, {"\x1b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeyDecoder decoder;
        decoder.feed("\x1b", milliseconds(0));
        decoder.discardPending();
        std::vector<std::string> entries;
        for (const Read& read : c.afterTheDiscard) {
            // The held Esc runs out at 40. The [A at 20 still completes it and vanishes with it,
            // while the q at 60 and the Esc at 50 come too late to belong to it and are kept.
            decoder.feed(read.bytes, milliseconds(read.at));
        }
        decoder.expire(milliseconds(c.lookAt));
        while (auto key = decoder.take()) entries.push_back(key->entry);
        EXPECT_EQ(entries, c.entries);
    }
}

TEST(KeyDecoderDiscard, WithNothingPendingTheNextKeyStays) {
    KeyDecoder decoder;
    decoder.feed("a", milliseconds(0));
    ASSERT_EQ(decoder.take(), KeyPress{"a"});
    // Nothing is held here, so the discard must not linger and swallow the Esc that comes next.
    decoder.discardPending();
    decoder.feed("\x1b", milliseconds(10));
    decoder.expire(milliseconds(60));
    EXPECT_EQ(decoder.take(), KeyPress{"\x1b"});
}

}  // namespace
}  // namespace figgleberry
