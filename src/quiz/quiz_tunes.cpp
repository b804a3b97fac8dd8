/*
 * Plays seven sixteenth notes, a short rest and a longer closing note.
 */
#include "quiz/quiz_tunes.h"

namespace figgleberry {

void playWinningTune(Program& program) {
    program.speaker.playTune("MF O4 L16 CDEFGAB");
    program.speaker.playTune("MB P16 O5 L8C");
}

}  // namespace figgleberry
