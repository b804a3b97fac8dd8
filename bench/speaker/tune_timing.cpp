/*
 * Checks a recording of the tune pairs against the starts, lengths, silences and frequencies their
 * notes should have. The sounding spans are picked out and counted first; only when the count
 * matches are they walked in step with the notes of kPairs, keeping the largest error of each kind
 * and the mean start error. Starts are taken relative to the first note of their pair, so time
 * lost between pairs does not count.
 */
#include "tune_timing.h"

#include <cmath>
#include <cstdio>

namespace figgleberry::bench {
namespace {

// The tunes' notes, typed from the music table: sixteenths sound 109.375 ms with a 15.625 ms gap,
// the closing eighth 218.75 ms with 31.25 ms; P16 adds 125 ms of silence. Both pairs sound the same
// eight notes: the opening pair's second text plays the A and B that the right-answer scale has.
const std::vector<Note> kPairNotes{{1047, 109.375, 15.625},  {1175, 109.375, 15.625}, {1319, 109.375, 15.625},
                                   {1397, 109.375, 15.625},  {1568, 109.375, 15.625}, {1760, 109.375, 15.625},
                                   {1976, 109.375, 140.625}, {2093, 218.75, 31.25}};

}  // namespace

// Each entry copies kPairNotes during start-up, so this definition has to stay below that one.
const std::vector<Pair> kPairs{
    {"MF O4 L16 CDEFG", "MB AB P16 O5 L8C", kPairNotes},
    {"MF O4 L16 CDEFGAB", "MB P16 O5 L8C", kPairNotes},
};

bool measureTuneTiming(const std::vector<testing::SoundSpan>& spans, int rate, int rounds, TuneTiming& timing) {
    // These point into `spans`. Silent spans are left out, as silences are worked out from the
    // neighbouring notes instead.
    std::vector<const testing::SoundSpan*> sounds;
    for (const auto& span : spans) {
        if (span.sounding) {
            sounds.push_back(&span);
        }
    }
    std::size_t expectedNotes = 0;
    for (const Pair& pair : kPairs) {
        expectedNotes += pair.notes.size();
    }
    expectedNotes *= static_cast<std::size_t>(rounds);
    std::printf("  %zu notes recorded (%zu expected)\n", sounds.size(), expectedNotes);
    // The exact count lets one index run through the recording without a bounds check. `timing` is
    // left untouched on this path.
    if (sounds.size() != expectedNotes) {
        std::printf("  the recording does not hold the expected notes; no figures\n");
        return false;
    }
    timing = TuneTiming{};
    double sumStart = 0.0;
    std::size_t index = 0;
    for (int round = 0; round < rounds; ++round) {
        for (const Pair& pair : kPairs) {
            const double pairStartMs = 1000.0 * static_cast<double>(sounds[index]->firstSample) / rate;
            double idealStartMs = 0.0;
            for (std::size_t note = 0; note < pair.notes.size(); ++note, ++index) {
                const auto& span = *sounds[index];
                const Note& ideal = pair.notes[note];
                const double startMs = 1000.0 * static_cast<double>(span.firstSample) / rate - pairStartMs;
                // The first note of a pair has an error of 0 by definition, and is still counted
                // in the mean.
                const double startError = std::abs(startMs - idealStartMs);
                timing.worstStartMs = std::max(timing.worstStartMs, startError);
                sumStart += startError;
                timing.worstLengthMs =
                    std::max(timing.worstLengthMs, std::abs(span.milliseconds(rate) - ideal.soundingMs));
                timing.worstHertz = std::max(timing.worstHertz, std::abs(span.hertz - ideal.hertz));
                // A pair's last note has no silence to check, which also keeps index + 1 inside
                // the recording at its very end.
                if (note + 1 < pair.notes.size()) {
                    // From this note's end to the next one's start: at 48000 Hz, a note of 5250
                    // samples from 0 with the next at 6000 leaves 750 samples, 15.625 ms.
                    const double silenceMs =
                        1000.0 * static_cast<double>(sounds[index + 1]->firstSample - span.firstSample - span.samples) /
                        rate;
                    timing.worstSilenceMs = std::max(timing.worstSilenceMs, std::abs(silenceMs - ideal.silenceMs));
                }
                // Summed from the ideal values, not the measured ones, so drift shows up in later
                // notes. Six steps of 125 ms and one of 250 ms put the eighth note at 1000 ms.
                idealStartMs += ideal.soundingMs + ideal.silenceMs;
            }
        }
    }
    timing.meanStartMs = sumStart / static_cast<double>(expectedNotes);
    return true;
}

void printTuneTiming(const TuneTiming& timing) {
    std::printf("  note start vs its place in the tune: worst %.4f ms, mean %.4f ms (target < 0.1 ms)\n",
                timing.worstStartMs, timing.meanStartMs);
    std::printf("  note length: worst error %.4f ms\n", timing.worstLengthMs);
    std::printf("  silence between notes (gaps, pauses, the join of a pair): worst error %.4f ms\n",
                timing.worstSilenceMs);
    std::printf("  frequency: worst error %.3f Hz\n", timing.worstHertz);
}

}  // namespace figgleberry::bench
