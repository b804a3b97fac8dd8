/*
 * Turns a tune text into timed tone entries in one pass. readTune takes letters and numbers from a
 * TuneText cursor, applies them to a working copy of the settings, and computes each note or pause
 * from that copy, so a command affects only what follows it. Syntax and range failures all end in
 * malformed(), which throws before the copy is written back to the caller.
 */
#include "console/tune_reader.h"

#include <array>
#include <cctype>
#include <optional>

#include "console/device_error.h"

namespace figgleberry {
namespace {

// Octave 6 of equal temperament at A = 440 Hz, rounded to whole hertz: C D E F G A B.
constexpr std::array<std::uint16_t, 7> kTopOctave{4186, 4699, 5274, 5588, 6272, 7040, 7902};
constexpr int kTopOctaveNumber = 6;
// Four quarter notes at one per minute last 240 seconds; noteTime divides this by tempo and
// length.
constexpr long long kNanosecondsPerWholeNoteAtOneBeat = 240'000'000'000LL;

[[noreturn]] void malformed() {
    throw DeviceError(ErrorNumber::IllegalFunctionCall, "Speaker::playTune");
}

// The letter must be an upper-case A to G: for anything else find() returns npos, and the result
// is no index into kTopOctave.
int letterIndex(char letter) {
    constexpr std::string_view kLetters = "CDEFGAB";
    return static_cast<int>(kLetters.find(letter));
}

class TuneText {
public:
    explicit TuneText(std::string_view text) : text_(text) {}

    // The next command letter in upper case, skipping blanks and tabs; nothing at the end.
    std::optional<char> nextCommand() {
        // Line ends are not skipped here, so one inside a tune reaches readTune as an unknown
        // command and is malformed.
        while (position_ < text_.size() && (text_[position_] == ' ' || text_[position_] == '\t')) {
            ++position_;
        }
        if (position_ == text_.size()) {
            return std::nullopt;
        }
        return upper(text_[position_++]);
    }

    // For the second letter of a command: unlike nextCommand it skips no blanks and treats the end
    // of the text as an error, so "M F" is malformed.
    char nextLetter() {
        if (position_ == text_.size()) {
            malformed();
        }
        return upper(text_[position_++]);
    }

    // The run of digits that follows, if there is one.
    std::optional<int> number() {
        // A blank before the digits counts as no number: in "C 8" the note takes the default
        // length, and the 8 is then read as a command and refused.
        if (position_ == text_.size() || !std::isdigit(static_cast<unsigned char>(text_[position_]))) {
            return std::nullopt;
        }
        int value = 0;
        while (position_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[position_]))) {
            // Any value past this is out of every command's range; stop before it can overflow.
            value = std::min(value * 10 + (text_[position_] - '0'), 100'000);
            ++position_;
        }
        return value;
    }

    // For commands whose number is required: a bare "O" is malformed, whereas a bare note letter
    // falls back on the current note length.
    int numberIn(int low, int high) {
        const auto value = number();
        if (!value) {
            malformed();
        }
        return inRange(*value, low, high);
    }

    static int inRange(int value, int low, int high) {
        if (value < low || value > high) {
            malformed();
        }
        return value;
    }

private:
    static char upper(char character) { return static_cast<char>(std::toupper(static_cast<unsigned char>(character))); }

    std::string_view text_;
    std::size_t position_ = 0;
};

std::chrono::nanoseconds noteTime(int length, int tempo) {
    // Half the divisor is added below to round to the nearest nanosecond. Tempo 120 and length 4
    // give a divisor of 480 and a time of 500,000,000 ns, half a second.
    const long long divisor = static_cast<long long>(tempo) * length;
    return std::chrono::nanoseconds{(kNanosecondsPerWholeNoteAtOneBeat + divisor / 2) / divisor};
}

}  // namespace

std::uint16_t noteFrequency(char letter, int octave) {
    const int shift = kTopOctaveNumber - octave;
    const unsigned top = kTopOctave[static_cast<std::size_t>(letterIndex(letter))];
    // Octave 6 needs its own path, since the rounding below would shift by -1, which is undefined.
    if (shift == 0) {
        return static_cast<std::uint16_t>(top);
    }
    // The last bit shifted out decides the rounding. For C in octave 4 the shift is 2: 4186 >> 2
    // is 1046, the bit dropped last is 1, and the result is 1047.
    return static_cast<std::uint16_t>((top >> shift) + ((top >> (shift - 1)) & 1U));
}

std::vector<ToneEntry> noteEntries(std::uint16_t frequency, int length, const TuneSettings& settings) {
    const auto time = noteTime(length, settings.tempo);
    std::chrono::nanoseconds sounding = time;
    switch (settings.articulation) {
        // Multiplying before dividing keeps the precision. A note of 500 ms sounds for 437.5 ms,
        // and the 62.5 ms left over become the silent entry; taking that by subtraction makes both
        // parts add up to exactly the full time.
        case Articulation::Normal: sounding = time * 7 / 8; break;
        case Articulation::Staccato: sounding = time * 3 / 4; break;
        case Articulation::Legato: break;
    }
    std::vector<ToneEntry> entries{ToneEntry{true, frequency, sounding}};
    if (sounding < time) {
        entries.push_back(ToneEntry{false, 0, time - sounding});
    }
    return entries;
}

ToneEntry pauseEntry(int length, const TuneSettings& settings) {
    return ToneEntry{true, 0, noteTime(length, settings.tempo)};
}

std::vector<ToneEntry> readTune(std::string_view text, TuneSettings& settings) {
    TuneSettings next = settings;
    std::vector<ToneEntry> entries;
    TuneText tune(text);
    while (const auto command = tune.nextCommand()) {
        switch (*command) {
            case 'M':
                switch (tune.nextLetter()) {
                    case 'F': next.playMode = PlayMode::Foreground; break;
                    case 'B': next.playMode = PlayMode::Background; break;
                    default: malformed();
                }
                break;
            case 'O': next.octave = tune.numberIn(0, 6); break;
            case 'L': next.noteLength = tune.numberIn(1, 64); break;
            case 'P': entries.push_back(pauseEntry(tune.numberIn(1, 64), next)); break;
            case 'A':
            case 'B':
            case 'C':
            case 'D':
            case 'E':
            case 'F':
            case 'G': {
                // A length written after the letter holds for this one note and is not stored in
                // the settings, so "L4C8D" plays D as a quarter again.
                const int length = TuneText::inRange(tune.number().value_or(next.noteLength), 1, 64);
                const auto note = noteEntries(noteFrequency(*command, next.octave), length, next);
                entries.insert(entries.end(), note.begin(), note.end());
                break;
            }
            default: malformed();
        }
    }
    settings = next;
    return entries;
}

}  // namespace figgleberry
