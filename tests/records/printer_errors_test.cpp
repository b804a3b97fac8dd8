// Printers that fail during a printout, through the fake printer port.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "console/device_error.h"
#include "support/print_session.h"
#include "support/screen_check.h"

namespace figgleberry {
namespace {

using namespace std::chrono_literals;
using testing::kHighestNumberShown;
using testing::kMainMenuShown;
using testing::kNamePrompt;
using testing::kPrinterNoticeShown;
using testing::kPrintMenuShown;
using testing::PrintSession;
using testing::screenShows;
using testing::ScriptedRig;

// Makes the fake printer fail at a chosen byte and checks that the game shows its notice, returns
// to the print menu and can print again. failAtByte arms the fault before the session starts, and
// the steps then lead through the notice to a second printout without arming anything anew. The
// first test covers three kinds of fault before any byte is taken, the second a fault in the
// middle of the missed list. Both compare bytes(), everything the printer took, with printouts(),
// which holds only the finished ones.
struct PrinterCase {
    PrinterStatus status;
    std::int16_t error;
};

TEST(PrinterErrors, APrinterOffAtTheFirstByteShowsTheNoticeThenThePrintMenu) {
    const PrinterCase cases[] = {
        {PrinterStatus::NotResponding, ErrorNumber::DeviceTimeout},
        {PrinterStatus::Fault, ErrorNumber::DeviceFault},
        {PrinterStatus::OutOfPaper, ErrorNumber::OutOfPaper},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.error));
        ScriptedRig rig;
        // Byte 0 means that the printer takes nothing of the first attempt.
        rig.printer.failAtByte(0, c.status);
        std::optional<std::chrono::nanoseconds> printingShown;
        std::optional<std::chrono::nanoseconds> noticeShown;
        // The observer sees the screens as they are shown, including the "Printing..." text that
        // no step waits for. Each time is stored once, so later redraws leave the first sighting
        // in place.
        rig.display.observe([&](const ScreenBuffer& screen, std::chrono::nanoseconds time) {
            if (!printingShown && screenShows(screen, "Printing...")) {
                printingShown = time;
            }
            if (!noticeShown && screenShows(screen, kPrinterNoticeShown)) {
                noticeShown = time;
            }
        });
        // Filled while the notice is up and compared at the next menu, so it shows whether
        // dismissing the notice disturbs the name, the file name or the problem in hand.
        GameState atNotice;
        PrintSession session(rig, {
                                      {kNamePrompt, "Jenny\r"},
                                      {kMainMenuShown, "p\r"},
                                      {kPrintMenuShown, "a\r"},
                                      {kHighestNumberShown, "4\r"},
                                      // The key that dismisses the notice is a menu letter: it must not reach the menu.
                                      {kPrinterNoticeShown, "p", [&] { atNotice = rig.program.state; }},
                                      {kPrintMenuShown, "a\r",
                                       [&] {
                                           const GameState& state = rig.program.state;
                                           // The Board was cleared: the notice's lower rows, below menu and face, are
                                           // gone.
                                           for (int row = 14; row <= 16; ++row) {
                                               EXPECT_EQ(rig.cells(row, 2, 38), std::string(38, ' ')) << "row " << row;
                                           }
                                           EXPECT_FALSE(screenShows(rig.screen(), "Printing..."));
                                           // The cursor is at the place it has in an empty field,
                                           // so the key that dismissed the notice was not taken as
                                           // a menu letter.
                                           EXPECT_EQ(rig.cells(17, 38, 1), "_");
                                           EXPECT_EQ(state.errorNumber, c.error);
                                           EXPECT_EQ(state.quitRequested, 0);
                                           // A failed attempt does not count as a copy; the
                                           // counter reaches 2 only after the second printout.
                                           EXPECT_EQ(state.copyCounter, 1);
                                           // The number entered before the fault is kept even
                                           // though its worksheet was never printed.
                                           EXPECT_EQ(state.highestNumber, 4);
                                           EXPECT_EQ(state.userName, atNotice.userName);
                                           EXPECT_EQ(state.userFileName, atNotice.userFileName);
                                           EXPECT_EQ(state.questionNumber, atNotice.questionNumber);
                                           EXPECT_EQ(state.firstOperand, atNotice.firstOperand);
                                           EXPECT_TRUE(rig.printer.printouts().empty());
                                       }},
                                      // A second printout after the failed one goes out whole.
                                      {kHighestNumberShown, "4\r"},
                                      {kPrintMenuShown, ""},
                                  });
        EXPECT_TRUE(session.run());
        // Both times must exist before the next check dereferences them.
        ASSERT_TRUE(printingShown && noticeShown);
        // The Printing notice keeps its second before the printer is tried.
        EXPECT_GE(*noticeShown - *printingShown, 900ms);
        ASSERT_EQ(rig.printer.printouts().size(), 1u);
        // Equal sizes mean that the finished printout is all the printer ever received, with
        // nothing left over from the failed attempt.
        EXPECT_EQ(rig.printer.printouts()[0].size(), rig.printer.bytes().size());
        EXPECT_EQ(rig.program.state.copyCounter, 2);
    }
}

TEST(PrinterErrors, AFaultInTheMiddleOfTheMissedListClosesTheFileAndPStartsAfresh) {
    ScriptedRig rig;
    // Six problems make three rows, so the fault in row 2 comes with part of the list still to
    // print.
    const std::string file = " 7 + 5 =\r\n 9 - 4 =\r\n 3 x 4 =\r\n 8 / 2 =\r\n 6 + 1 =\r\n 5 - 5 =\r\n";
    std::ofstream(rig.folder / "Jenny.DAT", std::ios::binary) << file;
    // Page lines 1 to 9 take 291 bytes and the first row with its gap 72: this byte is in row 2.
    constexpr std::uint64_t kFailingByte = 291 + 72 + 20;
    // The first row is 51 bytes with its line end, and its three gap lines are 7 each, which gives
    // the 72. The printer therefore takes 383 bytes and stops 20 bytes into the row that starts
    // with " 3 x 4 =".
    rig.printer.failAtByte(kFailingByte, PrinterStatus::Fault);
    PrintSession session(rig,
                         {
                             {kNamePrompt, "Jenny\r"},
                             {kMainMenuShown, "p\r"},
                             {kPrintMenuShown, "p\r"},
                             {kPrinterNoticeShown, " ", [&] { EXPECT_EQ(rig.program.files.mode(), FileMode::Closed); }},
                             {kPrintMenuShown, "P\r"},
                             {kPrintMenuShown, ""},
                         });
    EXPECT_TRUE(session.run());
    // The broken attempt is not listed as a printout, so the only entry is the second one.
    ASSERT_EQ(rig.printer.printouts().size(), 1u);
    const std::string& whole = rig.printer.printouts()[0];
    // What the printer took before the fault stays printed, and the second printout is all of it.
    const std::string& everything = rig.printer.bytes();
    ASSERT_EQ(everything.size(), kFailingByte + whole.size());
    // The first attempt must match the start of the second, which shows that the second began
    // again at the head of the page and not where the fault struck.
    EXPECT_EQ(everything.substr(0, kFailingByte), whole.substr(0, kFailingByte));
    EXPECT_EQ(whole.substr(291, 51), " 7 + 5 =" + std::string(33, ' ') + " 9 - 4 =\r\n");
    // The last two problems of the file share row 3, so finding them shows that the second run
    // read on to the end.
    EXPECT_NE(whole.find(" 6 + 1 =" + std::string(33, ' ') + " 5 - 5 =\r\n"), std::string::npos);
}

}  // namespace
}  // namespace figgleberry
