/*
 * Checks readTune, noteFrequency and noteEntries against queues of tone entries typed by hand. A
 * text both reads and updates the TuneSettings it is given, so a second text read with the same
 * object goes on from where the first left off. The expected times follow one rule: at the initial
 * tempo a whole note lasts 2000000 us, a length n takes 1/n of it, and that slot splits into 7/8
 * sound and 1/8 gap unless the articulation says otherwise. A malformed text must throw and leave
 * the settings alone.
 */
#include "console/tune_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/device_error.h"

namespace figgleberry {
namespace {

using std::chrono::microseconds;

ToneEntry note(std::uint16_t frequency, long long us) {
    return ToneEntry{true, frequency, microseconds{us}};
}
ToneEntry gap(long long us) {
    return ToneEntry{false, 0, microseconds{us}};
}
ToneEntry pause(long long us) {
    // Frequency 0 like a gap, but with the first field true, so comparing entries tells a written
    // P from the silent tail of a note.
    return ToneEntry{true, 0, microseconds{us}};
}

// Adds in nanoseconds, which chrono compares with a microsecond total by value: five notes of
// 109375 + 15625 us equal 625000 us.
std::chrono::nanoseconds total(const std::vector<ToneEntry>& entries) {
    std::chrono::nanoseconds sum{0};
    for (const auto& entry : entries) {
        sum += entry.duration;
    }
    return sum;
}

// `total` is typed apart from `entries`, so a slip in the list shows even if the reader agrees
// with it.
struct TuneCase {
    std::string text;
    std::vector<ToneEntry> entries;
    microseconds total;
};

// The program's four texts in the order it plays them, each pair from the initial settings.
const std::vector<std::vector<TuneCase>> kPairs{
    {
        {"MF O4 L16 CDEFG",
         {note(1047, 109375), gap(15625), note(1175, 109375), gap(15625), note(1319, 109375), gap(15625),
          note(1397, 109375), gap(15625), note(1568, 109375), gap(15625)},
         microseconds{625000}},
        {"MB AB P16 O5 L8C",
         {note(1760, 109375), gap(15625), note(1976, 109375), gap(15625), pause(125000), note(2093, 218750),
          gap(31250)},
         microseconds{625000}},
    },
    {
        {"MF O4 L16 CDEFGAB",
         {note(1047, 109375), gap(15625), note(1175, 109375), gap(15625), note(1319, 109375), gap(15625),
          note(1397, 109375), gap(15625), note(1568, 109375), gap(15625), note(1760, 109375), gap(15625),
          note(1976, 109375), gap(15625)},
         microseconds{875000}},
        {"MB P16 O5 L8C", {pause(125000), note(2093, 218750), gap(31250)}, microseconds{375000}},
    },
};

TEST(TuneReader, TheProgramsTunesQueueTheirNotesAndGaps) {
    for (const auto& pair : kPairs) {
        // Lives across both texts of a pair: the A and B of "MB AB P16 O5 L8C" name no length and
        // take L16 from the first text, 2000000 / 16 = 125000 us, split into 109375 and 15625.
        TuneSettings settings;
        for (const auto& tune : pair) {
            SCOPED_TRACE(tune.text);
            const auto entries = readTune(tune.text, settings);
            EXPECT_EQ(entries, tune.entries);
            EXPECT_EQ(total(entries), tune.total);
        }
        // Both pairs end on a text with MB, O5 and L8, which must have replaced the MF, O4 and L16
        // of the first.
        EXPECT_EQ(settings.playMode, PlayMode::Background);
        EXPECT_EQ(settings.octave, 5);
        EXPECT_EQ(settings.noteLength, 8);
    }
}

// With no L16 before it, the same text gives A and B the initial quarter length, 500000 us split
// into 437500 and 62500; only the C comes after L8.
TEST(TuneReader, TheSecondOpeningTextAloneHasQuarterNotes) {
    TuneSettings settings;
    EXPECT_EQ(readTune("MB AB P16 O5 L8C", settings),
              (std::vector{note(1760, 437500), gap(62500), note(1976, 437500), gap(62500), pause(125000),
                           note(2093, 218750), gap(31250)}));
}

TEST(TuneReader, BlanksTabsAndLetterCaseDoNotMatter) {
    TuneSettings plain;
    TuneSettings loose;
    EXPECT_EQ(readTune("\t mf\to4 l16 c d  p16 G2", loose), readTune("MFO4L16CDP16G2", plain));
    EXPECT_EQ(loose, plain);
}

TEST(TuneReader, ALengthAfterALetterIsForThatNoteOnly) {
    TuneSettings settings;
    EXPECT_EQ(readTune("L16 C8 C", settings),
              (std::vector{note(1047, 218750), gap(31250), note(1047, 109375), gap(15625)}));
    // The 8 of C8 must not reach the settings, or the plain C after it would last 250000 us
    // instead of 125000.
    EXPECT_EQ(settings.noteLength, 16);
}

// At tempo 60 a quarter lasts 1000000 us. Staccato sounds 3/4 of it and leaves 250000 us of gap;
// Legato fills it, and then no gap entry is queued, not even one of zero length.
TEST(TuneReader, TempoAndArticulationShapeTheNoteTime) {
    TuneSettings settings;
    settings.tempo = 60;
    settings.articulation = Articulation::Staccato;
    EXPECT_EQ(noteEntries(440, 4, settings), (std::vector{note(440, 750000), gap(250000)}));
    settings.articulation = Articulation::Legato;
    EXPECT_EQ(noteEntries(440, 4, settings), (std::vector{note(440, 1000000)}));
}

// Each value comes from octave 6 with a single rounding: C in octave 4 is 4186 / 4 = 1046.5, so
// 1047, and in octave 0 it is 4186 / 64 = 65.4, so 65. Halving and rounding octave by octave would
// end at 66.
TEST(TuneReader, LowerOctavesHalveTheTopOctaveRoundingHalfUp) {
    struct {
        char letter;
        int octave;
        std::uint16_t hertz;
    } const cases[] = {
        {'C', 6, 4186}, {'B', 6, 7902}, {'C', 5, 2093}, {'C', 4, 1047}, {'D', 4, 1175},
        {'E', 4, 1319}, {'F', 4, 1397}, {'G', 4, 1568}, {'A', 4, 1760}, {'B', 4, 1976},
        {'C', 2, 262},  {'A', 3, 880},  {'C', 0, 65},   {'G', 0, 98},   {'B', 0, 123},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(noteFrequency(c.letter, c.octave), c.hertz) << c.letter << c.octave;
    }
}

TEST(TuneReader, TheLowestAndHighestOctavesAreRead) {
    const struct {
        const char* text;
        std::uint16_t hertz;
        int octave;
    } cases[] = {
        {"O0 C", 65, 0},
        {"O0 B", 123, 0},
        {"O6 C", 4186, 6},
        {"O6 B", 7902, 6},
    };
    for (const auto& c : cases) {
        TuneSettings settings;
        EXPECT_EQ(readTune(c.text, settings), (std::vector{note(c.hertz, 437500), gap(62500)})) << c.text;
        EXPECT_EQ(settings.octave, c.octave) << c.text;
    }
}

TEST(TuneReader, AMalformedTextRaisesFiveAndChangesNothing) {
    // The limits are tried just outside their range (O7, L0, L65), and O99999999999 does not fit a
    // 32-bit int. The last text fails only at its final letter, after commands that are valid by
    // themselves.
    const char* const texts[] = {"X",   "M",  "MX",  "MN",  "O",    "O7", "L0", "L65",          "P", "P0",
                                 "P65", "C0", "C65", "C#4", "T120", "N5", "C.", "O99999999999", "5", "MF O5 L8 CX"};
    for (const char* text : texts) {
        TuneSettings settings;
        // Differs from the initial octave 4, so a failed read that reset the settings would show
        // up as well as one that kept half of the text's changes.
        settings.octave = 2;
        const TuneSettings before = settings;
        try {
            readTune(text, settings);
            ADD_FAILURE() << '"' << text << "\" was read";
        } catch (const DeviceError& error) {
            EXPECT_EQ(error.number(), ErrorNumber::IllegalFunctionCall) << text;
        }
        EXPECT_EQ(settings, before) << text;
    }
}

// Blanks alone are a valid text: no error, no entries and unchanged settings.
TEST(TuneReader, AnEmptyTextQueuesNothing) {
    TuneSettings settings;
    EXPECT_TRUE(readTune(" \t", settings).empty());
    EXPECT_EQ(settings, TuneSettings{});
}

}  // namespace
}  // namespace figgleberry
