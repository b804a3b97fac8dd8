#pragma once

namespace figgleberry {

// The part of each note's time that sounds: 7/8, 3/4 or all of it.
enum class Articulation { Normal, Staccato, Legato };
// Whether a tune operation waits until its music has played.
enum class PlayMode { Foreground, Background };

// One set for the whole program; a tune text changes them for every text that follows.
struct TuneSettings {
    int octave = 4;      // 0 to 6
    int noteLength = 4;  // 1 whole, 4 quarter, 16 sixteenth, up to 64
    int tempo = 120;     // quarter notes per minute, 32 to 255
    Articulation articulation = Articulation::Normal;
    PlayMode playMode = PlayMode::Foreground;

    friend bool operator==(const TuneSettings&, const TuneSettings&) = default;
};

}  // namespace figgleberry
