/*
 * Checks the notices that appear over the Board: their text, frame colour and shadow, and how long
 * each one stays. Short notices end after a second or at a key, while large ones wait for a key
 * without limit. A notice stays on the screen after showNotice returns, so the picture is compared
 * after the call, and a test that needs an empty Board clears it first. The expected pictures are
 * put together from the frame lines in kNotices and a surrounding that all notices of the same
 * size share.
 */
#include "board/notice_box.h"

#include <gtest/gtest.h>

#include "board/erasers.h"
#include "board/frame.h"
#include "support/screen_check.h"
#include "support/scripted_rig.h"

namespace figgleberry {
namespace {

using namespace std::chrono_literals;
using namespace figgleberry::testing;

// Rows 9 to 18 with a short notice whose frame lines are `lines`; F marks the frame colour.
std::vector<std::string> shortNoticeGlyphs(const std::vector<std::string>& lines) {
    // The frame fills columns 11 to 30 of rows 11 to 13. Its shadow lies one column to the right
    // and one row down: column 31 beside rows 12 and 13, and columns 12 to 31 of row 14.
    return {
        kClearedRow,
        kClearedRow,
        "▓         " + lines[0] + "         ▓",
        "▓         " + lines[1] + "█        ▓",
        "▓         " + lines[2] + "█        ▓",
        "▓          ████████████████████        ▓",
        kClearedRow,
        kClearedRow,
        kClearedRow,
        kClearedRow,
    };
}
// In the shadow's row S begins at column 11, one column before the first block: the blank in front
// of the blocks has the shadow's colour too.
const std::vector<std::string> kShortNoticeColours{
    kClearedColours,
    kClearedColours,
    "bWWWWWWWWWFFFFFFFFFFFFFFFFFFFFWWWWWWWWWb",
    "bWWWWWWWWWFFFFFFFFFFFFFFFFFFFFSWWWWWWWWb",
    "bWWWWWWWWWFFFFFFFFFFFFFFFFFFFFSWWWWWWWWb",
    "bWWWWWWWWWSSSSSSSSSSSSSSSSSSSSSWWWWWWWWb",
    kClearedColours,
    kClearedColours,
    kClearedColours,
    kClearedColours,
};

// Rows 9 to 18 with a large notice. The first frame line stands alone because the shadow begins
// one row lower; the others each get a shadow block in column 37. Seven lines fill rows 10 to 16,
// the shadow's last row is 17, and with a cleared row at each end that makes ten, as many as
// kLargeNoticeColours has.
std::vector<std::string> largeNoticeGlyphs(const std::vector<std::string>& lines) {
    std::vector<std::string> rows{kClearedRow, "▓    " + lines[0] + "   ▓"};
    for (std::size_t index = 1; index < lines.size(); ++index) {
        rows.push_back("▓    " + lines[index] + "█  ▓");
    }
    rows.push_back("▓     ███████████████████████████████  ▓");
    rows.push_back(kClearedRow);
    return rows;
}
const std::vector<std::string> kLargeNoticeColours{
    kClearedColours,
    "bWWWWFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFWWWb",
    "bWWWWFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFSWWb",
    "bWWWWFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFSWWb",
    "bWWWWFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFSWWb",
    "bWWWWFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFSWWb",
    "bWWWWFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFSWWb",
    "bWWWWFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFSWWb",
    "bWWWWSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSWWb",
    kClearedColours,
};

// What one notice must look like. The size picks the surrounding picture, and the foreground gives
// the letter F its meaning.
struct NoticeCase {
    NoticeBox kind;
    bool large;
    int foreground;  // on light grey
    std::vector<std::string> lines;
};

// The order counts: ALargeNoticeCoversTheShortOneCompletely takes the large notices by their
// positions 3 and 4.
const NoticeCase kNotices[] = {
    {NoticeBox::Printing, false, 11, {"╒══════════════════╕", "│    Printing...   │", "╘══════════════════╛"}},
    {NoticeBox::Sweep, false, 11, {"╒══════════════════╕", "│ Sweep...Sweep... │", "╘══════════════════╛"}},
    {NoticeBox::AllDone, false, 1, {"╒══════════════════╕", "│     All  Done    │", "╘══════════════════╛"}},
    {NoticeBox::PrinterNotResponding,
     true,
     14,
     {"┌─────────────────────────────┐", "│        Your printer         │", "│      is not responding      │",
      "│       for some reason.      │", "│                             │", "│ Press a key to continue ... │",
      "└─────────────────────────────┘"}},
    {NoticeBox::WriteProtected,
     true,
     9,
     {"┌─────────────────────────────┐", "│   Floppy write protected!   │", "│      To run from disk       │",
      "│      remove protection.     │", "│                             │", "│  Press a key to continue... │",
      "└─────────────────────────────┘"}},
};

void expectNotice(const ScreenBuffer& screen, const NoticeCase& c) {
    std::vector<ColourKey> legend = boardLegend();
    // F means another colour for each notice, so it is added to this call's own copy of the
    // legend. 7 is the light grey background.
    legend.insert(legend.begin(), ColourKey{'F', c.foreground, 7});
    expectRows(screen, 9, c.large ? largeNoticeGlyphs(c.lines) : shortNoticeGlyphs(c.lines),
               c.large ? kLargeNoticeColours : kShortNoticeColours, legend);
}

class Notice : public ::testing::Test {
protected:
    void SetUp() override {
        rig.program.console.setWidth(40);
        drawFrame(rig.program.console);
        clearBoard(rig.program.console);
    }
    ScriptedRig rig;
};

TEST_F(Notice, EachNoticeWithItsFrameColourAndShadow) {
    for (const auto& c : kNotices) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // The notice before is still on the Board, and a short one would not cover a large one.
        clearBoard(rig.program.console);
        // One key is enough for both kinds: it cuts a short notice off and lets a large one
        // return.
        rig.keys.type("k", 100ms);
        showNotice(rig.program.console, c.kind);
        expectNotice(rig.screen(), c);
    }
}

// The short notice with its shadow takes rows 11 to 14 and columns 11 to 31, which lies wholly
// inside the large one's rows 10 to 17 and columns 6 to 37.
TEST_F(Notice, ALargeNoticeCoversTheShortOneCompletely) {
    for (const auto& large : {kNotices[3], kNotices[4]}) {
        showNotice(rig.program.console, NoticeBox::Printing);
        // Scripted only after the short notice has run out, so that the key is there for the large
        // one.
        rig.keys.type("k", 100ms);
        showNotice(rig.program.console, large.kind);
        expectNotice(rig.screen(), large);
    }
}

TEST_F(Notice, WaitsAndNoTypedKeyIsLeftOver) {
    const struct {
        const char* name;
        NoticeBox kind;
        // Times below zero stand for "no key", since 0ns is a real moment: the very start.
        std::chrono::nanoseconds typedBefore;  // a key queued before the notice, or -1 for none
        std::chrono::nanoseconds keyAfter;     // a key typed this long after the notice began, or -1
        std::chrono::nanoseconds endsAt;
    } cases[] = {
        {"short, no key: one second", NoticeBox::Sweep, -1ns, -1ns, 18 * kTimerTick},
        {"short, a key ends it at once", NoticeBox::AllDone, -1ns, 300ms, 300ms},
        {"short, a key typed before does not shorten it", NoticeBox::Printing, 0ns, -1ns, 18 * kTimerTick},
        {"large, waits for a key however long", NoticeBox::PrinterNotResponding, -1ns, 2h, 2h},
        {"large, a key typed before does not end it", NoticeBox::WriteProtected, 0ns, 5s, 5s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case starts its clock at 0, so endsAt can be compared with the clock
        // directly.
        ScriptedRig fresh;
        fresh.program.console.setWidth(40);
        if (c.typedBefore >= 0ns) {
            fresh.keys.type("ab", 0ns, 0ns);
            fresh.program.console.pollKey();  // "b" is still queued in the console when the notice comes
        }
        if (c.keyAfter >= 0ns) {
            fresh.keys.press(c.keyAfter, KeyPress{"x"});
        }
        showNotice(fresh.program.console, c.kind);
        EXPECT_EQ(fresh.clock.now(), c.endsAt);
        // Neither the key queued beforehand nor the one that ended the notice may reach whoever
        // reads next.
        EXPECT_EQ(fresh.program.console.pollKey(), "");
        EXPECT_TRUE(fresh.keys.exhausted());
    }
}

}  // namespace
}  // namespace figgleberry
