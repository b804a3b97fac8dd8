/*
 * Describes the messages as data, a box geometry plus colours, text rows and a wait, and draws the
 * one asked for. The five notices share two geometries, and a compile-time check ties those sizes
 * to the texts, so drawing needs no measuring. showNotice paints the frame, then the shadow beside
 * and below it, and leaves showing the result to the console's wait.
 */
#include "board/notice_box.h"

#include <algorithm>
#include <array>
#include <span>

#include "board/cp437_row.h"
#include "console/keyboard_flush.h"

namespace figgleberry {
namespace {

// Both geometries keep shadowColumn at frameColumn + width (11 + 20 = 31, 6 + 31 = 37) and
// bottomShadowRow just below shadowLastRow. The compile-time check does not cover these two, so a
// changed box must keep them in step by hand.
struct NoticeGeometry {
    int frameRow;
    int frameColumn;
    std::size_t width;
    int shadowColumn;
    int shadowFirstRow;
    int shadowLastRow;
    int bottomShadowRow;
    // Its leading blank shows plain Board, so the shadow sits one column right of the frame.
    Cp437Row bottomShadow;
};

constexpr Cp437Row kShadowBlock{"█"};

constexpr NoticeGeometry kShort{11, 11, 20, 31, 12, 13, 14, " ████████████████████"};
constexpr NoticeGeometry kLarge{10, 6, 31, 37, 11, 16, 17, " ███████████████████████████████"};

struct Notice {
    const NoticeGeometry& geometry;
    int foreground;
    int background;
    std::span<const Cp437Row> lines;
    int waitSeconds;  // 0: until a key
};

// clang-format off
constexpr std::array<Cp437Row, 3> kPrintingLines{
    "╒══════════════════╕",
    "│    Printing...   │",
    "╘══════════════════╛",
};
constexpr std::array<Cp437Row, 3> kSweepLines{
    "╒══════════════════╕",
    "│ Sweep...Sweep... │",
    "╘══════════════════╛",
};
constexpr std::array<Cp437Row, 3> kAllDoneLines{
    "╒══════════════════╕",
    "│     All  Done    │",
    "╘══════════════════╛",
};
constexpr std::array<Cp437Row, 7> kPrinterNotRespondingLines{
    "┌─────────────────────────────┐",
    "│        Your printer         │",
    "│      is not responding      │",
    "│       for some reason.      │",
    "│                             │",
    "│ Press a key to continue ... │",
    "└─────────────────────────────┘",
};
constexpr std::array<Cp437Row, 7> kWriteProtectedLines{
    "┌─────────────────────────────┐",
    "│   Floppy write protected!   │",
    "│      To run from disk       │",
    "│      remove protection.     │",
    "│                             │",
    "│  Press a key to continue... │",
    "└─────────────────────────────┘",
};

// In the order of NoticeBox.
constexpr std::array kNotices{
    Notice{kShort, 11, 7, kPrintingLines, 1},
    Notice{kShort, 11, 7, kSweepLines, 1},
    Notice{kShort, 1, 7, kAllDoneLines, 1},
    Notice{kLarge, 14, 7, kPrinterNotRespondingLines, 0},
    Notice{kLarge, 9, 7, kWriteProtectedLines, 0},
};
// clang-format on

constexpr bool fitsItsGeometry(const Notice& notice) {
    const NoticeGeometry& geometry = notice.geometry;
    // The side shadow starts a row below the frame's top but ends level with its last row, so the
    // row count follows from shadowLastRow: 16 - 10 + 1 = 7 lines for kLarge.
    bool fits = geometry.bottomShadow.length == geometry.width + 1 &&
                geometry.shadowLastRow - geometry.frameRow + 1 == static_cast<int>(notice.lines.size());
    for (const auto& line : notice.lines) {
        fits = fits && line.length == geometry.width;
    }
    return fits;
}
// The iterator form: the browser build's standard library (libc++ 13) has no std::ranges::all_of.
static_assert(std::all_of(kNotices.begin(), kNotices.end(),
                          [](const Notice& notice) { return fitsItsGeometry(notice); }));

}  // namespace

void showNotice(Console& console, NoticeBox kind) {
    const Notice& notice = kNotices[static_cast<std::size_t>(kind)];
    const NoticeGeometry& geometry = notice.geometry;
    console.setColor(notice.foreground, notice.background);
    int row = geometry.frameRow;
    for (const auto& line : notice.lines) {
        // Each row is placed anew because printLine leaves the cursor in column 1 of the next row.
        console.locate(row++, geometry.frameColumn);
        console.printLine(line.view());
    }
    // Full blocks show the foreground, here 0 for the shadow; the blank that leads the bottom row
    // shows background 2.
    console.setColor(0, 2);
    for (row = geometry.shadowFirstRow; row <= geometry.shadowLastRow; ++row) {
        console.locate(row, geometry.shadowColumn);
        console.printLine(kShadowBlock.view());
    }
    console.locate(geometry.bottomShadowRow, geometry.frameColumn);
    console.printLine(geometry.bottomShadow.view());
    // This wait also sends the drawing to the display. A key cuts the one-second notices short as
    // well.
    console.sleep(notice.waitSeconds);
    // The key that ended the wait is still queued and would otherwise reach whatever reads keys
    // next.
    flushKeyboard(console);
}

}  // namespace figgleberry
