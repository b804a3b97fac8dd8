#include "board/opening_animation.h"

#include <array>
#include <string_view>

#include "board/animation_pause.h"
#include "board/faces.h"

namespace figgleberry {
namespace {

// The first tune is played in the foreground; the second switches to background playing, so the
// pictures follow while it sounds. Its first two notes keep the octave and length the first left.
constexpr std::string_view kFirstOpeningTune = "MF O4 L16 CDEFG";
constexpr std::string_view kSecondOpeningTune = "MB AB P16 O5 L8C";

constexpr std::array<const FacePicture*, 4> kOpeningFaces{&GrimaceFace, &BlinkFace, &GlanceFace, &LaughFace};

}  // namespace

void playOpeningAnimation(Program& program) {
    program.speaker.playTune(kFirstOpeningTune);
    program.speaker.playTune(kSecondOpeningTune);
    for (const FacePicture* face : kOpeningFaces) {
        drawFace(program.console, *face);
        animationPause(program.console);
    }
}

}  // namespace figgleberry
