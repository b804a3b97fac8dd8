#include "board/information_screen.h"

#include <algorithm>
#include <array>

#include "board/erasers.h"
#include "board/faces.h"
#include "console/keyboard_flush.h"
#include "console/screen_text.h"

namespace figgleberry {
namespace {

// Every text is padded to the stretch it must cover. Rows 4 to 12 are covered from column 20 by
// the face, so their words end by column 19.
constexpr std::array kInformation{
    ScreenText{2, 2, 15, 2, "                  "},
    ScreenText{3, 2, 15, 2, " Figgleberry v1.5 "},
    ScreenText{4, 2, 15, 2, " Figgleberry team "},
    ScreenText{5, 2, 15, 2, "                  "},
    ScreenText{6, 2, 10, 2, " Need some help?  "},
    ScreenText{10, 2, 15, 2, "                 "},
    ScreenText{11, 2, 10, 2, " Found a problem?"},
    ScreenText{12, 2, 15, 2, " Open an issue.                       "},
    ScreenText{13, 2, 15, 2, "                                      "},
    ScreenText{14, 2, 15, 2, " Each child's missed problems go to a "},
    ScreenText{16, 2, 15, 2, "                                      "},
    ScreenText{17, 2, 10, 2, " Press a key. Esc in the menu leaves. "},
    ScreenText{23, 2, 14, 0, "     Made by the Figgleberry team     "},
};

// Where help is and where the records are kept, natively and in a web browser.
constexpr std::array kFolderHelp{
    ScreenText{7, 2, 15, 2, " Read README.md in"},
    ScreenText{8, 2, 15, 2, " the folder the   "},
    ScreenText{9, 2, 15, 2, " game came in.    "},
    ScreenText{15, 2, 15, 2, " file named after them in this folder."},
};
constexpr std::array kWebsiteHelp{
    ScreenText{7, 2, 15, 2, " Read the help    "},
    ScreenText{8, 2, 15, 2, " page: the Help   "},
    ScreenText{9, 2, 15, 2, " link below.      "},
    ScreenText{15, 2, 15, 2, " file named after them in the browser."},
};

constexpr std::size_t widthOfRow(int row) {
    return row <= 9 ? 18 : row <= 11 ? 17 : 38;
}
template <std::size_t N>
constexpr bool fitTheirRows(const std::array<ScreenText, N>& texts) {
    // The iterator form: the browser build's standard library (libc++ 13) has no std::ranges::all_of.
    return std::all_of(texts.begin(), texts.end(),
                       [](const ScreenText& text) { return text.text.size() == widthOfRow(text.row); });
}
static_assert(fitTheirRows(kInformation) && fitTheirRows(kFolderHelp) && fitTheirRows(kWebsiteHelp));

}  // namespace

void showInformationScreen(Console& console, HelpPlace help) {
    clearBoard(console);
    // The help lines first: the maker's line stays the last text drawn, where the cursor is left.
    if (help == HelpPlace::Website) {
        drawScreenTexts(console, kWebsiteHelp);
    } else {
        drawScreenTexts(console, kFolderHelp);
    }
    drawScreenTexts(console, kInformation);
    drawFace(console, LaughFace);
    console.sleep(0);
    flushKeyboard(console);
    clearBoard(console);
}

}  // namespace figgleberry
