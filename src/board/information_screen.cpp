#include "board/information_screen.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "board/erasers.h"
#include "board/faces.h"
#include "console/fixed_text.h"
#include "console/keyboard_flush.h"
#include "console/screen_text.h"
#include "program/version.h"

namespace figgleberry {
namespace {

constexpr auto kCreditsTitle = centredText<18>({"Figgleberry ", kShownVersion});

// Every text is padded to the stretch it must cover. Rows 4 to 12 are covered from column 20 by
// the face, so their words end by column 19. The rows that depend on how the game was started
// come between these, in the table's order.
constexpr std::array kHeading{
    ScreenText{2, 2, 15, 2, "                  "}, ScreenText{3, 2, 15, 2, kCreditsTitle.view()},
    ScreenText{4, 2, 15, 2, " Figgleberry team "}, ScreenText{5, 2, 15, 2, "                  "},
    ScreenText{6, 2, 10, 2, " Need some help?  "},
};
// Rows 7 to 9 tell where the guide is.
constexpr std::array kReports{
    ScreenText{10, 2, 15, 2, "                 "},
    ScreenText{11, 2, 10, 2, " Found a problem?"},
    ScreenText{12, 2, 15, 2, " README tells how.                    "},
    ScreenText{13, 2, 15, 2, "                                      "},
};
constexpr std::array kReportsOnTheWebsite{
    ScreenText{10, 2, 15, 2, "                 "},
    ScreenText{11, 2, 10, 2, " Found a problem?"},
    ScreenText{12, 2, 15, 2, " Help tells how.                      "},
    ScreenText{13, 2, 15, 2, "                                      "},
};
// Rows 14 and 15 tell where the missed problems go: the folder the game was started in, or the
// home folder that a game started from the desktop menu goes to.
constexpr std::array kFilesHere{
    ScreenText{14, 2, 15, 2, " Each child's missed problems go to a "},
    ScreenText{15, 2, 15, 2, " file named after them in this folder."},
};
constexpr std::array kFilesAtHome{
    ScreenText{14, 2, 15, 2, " Missed problems go to a file named   "},
    ScreenText{15, 2, 15, 2, " after the child, in your home folder."},
};
constexpr std::array kFilesInTheBrowser{
    ScreenText{14, 2, 15, 2, " Each child's missed problems go to a "},
    ScreenText{15, 2, 15, 2, " file named after them in the browser."},
};
constexpr std::array kClosing{
    ScreenText{16, 2, 15, 2, "                                      "},
    ScreenText{17, 2, 10, 2, " Press a key. Esc in the menu leaves. "},
    ScreenText{23, 2, 14, 0, "     Made by the Figgleberry team     "},
};

constexpr std::size_t widthOfRow(int row) {
    return row <= 9 ? 18 : row <= 11 ? 17 : 38;
}
// The iterator form: the browser build's standard library (libc++ 13) has no std::ranges::all_of.
template <std::size_t N>
constexpr bool fitTheirRows(const std::array<ScreenText, N>& texts) {
    return std::all_of(texts.begin(), texts.end(),
                       [](const ScreenText& text) { return text.text.size() == widthOfRow(text.row); });
}
static_assert(fitTheirRows(kHeading) && fitTheirRows(kReports) && fitTheirRows(kReportsOnTheWebsite) &&
              fitTheirRows(kFilesHere) && fitTheirRows(kFilesAtHome) && fitTheirRows(kFilesInTheBrowser) &&
              fitTheirRows(kClosing));

using GuideTexts = std::array<std::string, 3>;

const GuideTexts kGuideInTheSources{" Read README.md in", " the folder the   ", " game came in.    "};
const GuideTexts kGuideUnknown{" Read the README  ", " that came with   ", " the game.        "};
const GuideTexts kGuideOnTheWebsite{" Read the help    ", " page: the Help   ", " link below.      "};

constexpr std::size_t kGuideWidth = 17;  // of rows 7 to 9, after their blank

// Where the last part of `text` that fits `width` begins, cut just after a slash.
std::size_t tailThatFits(std::string_view text, std::size_t width) {
    if (text.size() <= width) {
        return 0;
    }
    for (std::size_t start = text.size() - width; start < text.size(); ++start) {
        if (text[start - 1] == '/') {
            return start;
        }
    }
    return text.size() - width;  // a single name longer than the row
}

// A folder over two rows, cut after a slash as late in the first row as it fits; a start that
// does not fit at all is shown as "...".
std::pair<std::string, std::string> folderOverTwoRows(std::string_view folder) {
    const std::size_t cut = folder.find_last_of('/', kGuideWidth - 1) + 1;
    if (folder.size() - cut <= kGuideWidth) {
        return {std::string(folder.substr(0, cut)), std::string(folder.substr(cut))};
    }
    const std::size_t second = tailThatFits(folder, kGuideWidth);
    const std::string_view first = folder.substr(0, second);
    // The cut keeps its slash after the dots.
    const std::size_t kept = tailThatFits(first, kGuideWidth - 4);
    return {"..." + std::string(first.substr(kept - 1)), std::string(folder.substr(second))};
}

std::string guideRow(std::string_view text) {
    std::string padded = " " + std::string(text);
    padded.resize(kGuideWidth + 1, ' ');
    return padded;
}

GuideTexts guideTexts(const GameOrigin& origin) {
    switch (origin.guide) {
        case GameOrigin::Guide::InTheSources: return kGuideInTheSources;
        case GameOrigin::Guide::Installed: {
            const auto [first, second] = folderOverTwoRows(origin.installedGuideFolder);
            return {" Read README.md in", guideRow(first), guideRow(second)};
        }
        case GameOrigin::Guide::Website: return kGuideOnTheWebsite;
        case GameOrigin::Guide::Unknown: break;
    }
    return kGuideUnknown;
}

void drawGuideRows(Console& console, const GameOrigin& origin) {
    const GuideTexts texts = guideTexts(origin);
    const std::array rows{
        ScreenText{7, 2, 15, 2, texts[0]},
        ScreenText{8, 2, 15, 2, texts[1]},
        ScreenText{9, 2, 15, 2, texts[2]},
    };
    drawScreenTexts(console, rows);
}

}  // namespace

void showInformationScreen(Console& console, const GameOrigin& origin) {
    clearBoard(console);
    drawScreenTexts(console, kHeading);
    drawGuideRows(console, origin);
    if (origin.guide == GameOrigin::Guide::Website) {
        drawScreenTexts(console, kReportsOnTheWebsite);
        drawScreenTexts(console, kFilesInTheBrowser);
    } else {
        drawScreenTexts(console, kReports);
        drawScreenTexts(console, origin.filesAtHome ? kFilesAtHome : kFilesHere);
    }
    drawScreenTexts(console, kClosing);
    drawFace(console, LaughFace);
    console.sleep(0);
    flushKeyboard(console);
    clearBoard(console);
}

}  // namespace figgleberry
