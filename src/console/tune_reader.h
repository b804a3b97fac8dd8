#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "console/tune_settings.h"
#include "platform/tone_queue.h"

namespace figgleberry {

// The frequency of note letter A to G (upper case) in `octave` 0 to 6: the octave-6 value halved
// once per octave below, rounded half up.
std::uint16_t noteFrequency(char letter, int octave);

// The entries of one note or pause of `length` (1 to 64) under `settings`: a note sounds for its
// articulation's part of 240 / (tempo x length) seconds and is then silent for the rest.
std::vector<ToneEntry> noteEntries(std::uint16_t frequency, int length, const TuneSettings& settings);
ToneEntry pauseEntry(int length, const TuneSettings& settings);

// Reads a tune text (MF, MB, On, Ln, Pn, note letters A to G with an optional length; blanks and tabs
// between commands, either case) and returns the entries it queues, leaving `settings` as the text
// left them. A malformed text or a value out of range raises error 5 with nothing queued and the
// settings untouched, so that half a tune never plays.
std::vector<ToneEntry> readTune(std::string_view text, TuneSettings& settings);

}  // namespace figgleberry
