#include "board/title_line.h"

#include <array>

#include "console/screen_text.h"

namespace figgleberry {
namespace {

// Padded to the full 38 columns so that it also wipes a longer score line.
constexpr std::array kTitleLine{ScreenText{23, 2, 14, 0, "           FIGGLEBERRY v1.5           "}};
static_assert(kTitleLine[0].text.size() == 38);

}  // namespace

void drawTitleLine(Console& console) {
    drawScreenTexts(console, kTitleLine);
}

}  // namespace figgleberry
