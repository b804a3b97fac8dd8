#pragma once

#include <vector>

#include "sound_recording.h"

namespace figgleberry::bench {

struct Note {
    double hertz;
    double soundingMs;
    double silenceMs;  // what follows until the next note: the gap, and a pause if there is one
};

struct Pair {
    const char* first;
    const char* second;
    std::vector<Note> notes;
};

// The program's two pairs of tunes, each played first then second, with the notes they sound.
extern const std::vector<Pair> kPairs;

// How far the recorded notes are from their ideal places and lengths.
struct TuneTiming {
    double worstStartMs = 0.0;
    double meanStartMs = 0.0;
    double worstLengthMs = 0.0;
    double worstSilenceMs = 0.0;
    double worstHertz = 0.0;
};

// For a recording of `rounds` rounds of both pairs, one after the other. Prints why and returns
// false when the recording does not hold the notes expected.
bool measureTuneTiming(const std::vector<testing::SoundSpan>& spans, int rate, int rounds, TuneTiming& timing);

void printTuneTiming(const TuneTiming& timing);

}  // namespace figgleberry::bench
