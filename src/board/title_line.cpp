#include "board/title_line.h"

#include <array>

#include "console/fixed_text.h"
#include "console/screen_text.h"
#include "program/version.h"

namespace figgleberry {
namespace {

// Padded to the full 38 columns so that it also wipes a longer score line.
constexpr auto kTitleText = centredText<38>({"FIGGLEBERRY ", kShownVersion});
constexpr std::array kTitleLine{ScreenText{23, 2, 14, 0, kTitleText.view()}};

}  // namespace

void drawTitleLine(Console& console) {
    drawScreenTexts(console, kTitleLine);
}

}  // namespace figgleberry
