#include "board/opening_animation.h"

#include <array>

#include "board/animation_pause.h"
#include "board/faces.h"

namespace figgleberry {
namespace {

constexpr std::array<const FacePicture*, 4> kOpeningFaces{&GrimaceFace, &BlinkFace, &GlanceFace, &LaughFace};

}  // namespace

void playOpeningAnimation(Program& program) {
    for (const FacePicture* face : kOpeningFaces) {
        drawFace(program, *face);
        animationPause(program);
    }
}

}  // namespace figgleberry
