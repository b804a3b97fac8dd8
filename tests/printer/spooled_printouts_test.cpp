// The whole game printing through the spooler port to a scheduler of the test's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string_view>

#include "console/device_error.h"
#include "platform/printer/spooler_port.h"
#include "printer/cups_scheduler.h"
#include "records/printed_page.h"
#include "support/print_session.h"
#include "support/printed_page.h"

namespace figgleberry {
namespace {

using testing::commandOutput;

using testing::kHighestNumberShown;
using testing::kMainMenuShown;
using testing::kNamePrompt;
using testing::kPrinterNoticeShown;
using testing::kPrintMenuShown;
using testing::PrintSession;
using testing::ScriptedRig;

// Compared literally with the printed text, so it has to agree with the date the program runs
// under in the rig.
constexpr const char* kDate = "03-05-1996";

class SpooledPrintouts : public testing::SchedulerTest {
protected:
    // The fixture is built before SetUp runs and before a test sets LPDEST, so these tests rely on
    // the port choosing its destination when first used, not when made. It also outlives each
    // test's rig, which holds a pointer to it.
    SpoolerPort port;
};

TEST_F(SpooledPrintouts, AWorksheetAndTheMissedListArriveAsTheyWerePrinted) {
    scheduler->addKeepingQueue("classroom");
    setenv("LPDEST", "classroom", 1);
    ScriptedRig rig(testing::kScriptStart, {}, &port);
    // The missed list for the name typed below, with three problems. Binary mode keeps the CRLF
    // line ends exactly as written.
    std::ofstream(rig.folder / "Jenny.DAT", std::ios::binary) << " 7 + 5 =\r\n 9 - 4 =\r\n 56 / 7 =\r\n";
    // Fetched in the middle of the session, at the step that goes on to print the missed list, so
    // that the two jobs are told apart by the order in which they are read.
    std::string worksheet;
    PrintSession session(rig, {
                                  {kNamePrompt, "Jenny\r"},
                                  {kMainMenuShown, "p\r"},
                                  {kPrintMenuShown, "d\r"},
                                  {kHighestNumberShown, "1\r"},
                                  // The worksheet's job is in the scheduler's hands by the time the menu is back.
                                  {kPrintMenuShown, "p\r", [&] { worksheet = scheduler->nextKeptJob(); }},
                                  {kPrintMenuShown, ""},
                              });
    EXPECT_TRUE(session.run());
    testing::expectPage(worksheet, testing::expectedWorksheet(kReminderText, kDate, " # / 1 ="));
    std::vector<std::string> missed = testing::expectedPageHead(kReminderText, kDate);
    const std::string gap(5, ' ');
    // Two problems share a row, the second starting in column 42: " 7 + 5 =" is 8 characters and
    // 33 spaces make 41, while " 56 / 7 =" is 9 and needs 32. The third problem has no partner, so
    // a single space stands in the right-hand column. Three lines of five spaces follow each row.
    for (const std::string& line : {" 7 + 5 =" + std::string(33, ' ') + " 9 - 4 =", gap, gap, gap,
                                    " 56 / 7 =" + std::string(32, ' ') + " ", gap, gap, gap}) {
        missed.push_back(line);
    }
    testing::expectPage(scheduler->nextKeptJob(), missed);
}

TEST_F(SpooledPrintouts, AStoppedQueueShowsThePrinterNotice) {
    scheduler->addKeepingQueue("stopped");
    // A disabled queue still accepts jobs, so a job sent to it would just wait there. The game is
    // expected to report DeviceTimeout instead, and to return to the print menu once a key
    // dismisses the notice.
    scheduler->run("cupsdisable stopped");
    setenv("LPDEST", "stopped", 1);
    ScriptedRig rig(testing::kScriptStart, {}, &port);
    PrintSession session(
        rig, {
                 {kNamePrompt, "Jenny\r"},
                 {kMainMenuShown, "p\r"},
                 {kPrintMenuShown, "a\r"},
                 {kHighestNumberShown, "5\r"},
                 {kPrinterNoticeShown, " "},
                 {kPrintMenuShown, "", [&] { EXPECT_EQ(rig.program.state.errorNumber, ErrorNumber::DeviceTimeout); }},
             });
    EXPECT_TRUE(session.run());
}

TEST_F(SpooledPrintouts, AnEmptyTrayShowsThePrinterNoticeAtTheNextWorksheet) {
    scheduler->addPaperlessQueue("empty-tray");
    setenv("LPDEST", "empty-tray", 1);
    ScriptedRig rig(testing::kScriptStart, {}, &port);
    PrintSession session(
        rig, {
                 {kNamePrompt, "Jenny\r"},
                 {kMainMenuShown, "p\r"},
                 {kPrintMenuShown, "a\r"},
                 {kHighestNumberShown, "5\r"},
                 // The scheduler took the first worksheet whole; its printer then found the tray empty and stopped.
                 {kPrintMenuShown, "a\r",
                  [] {
                      // Looks up to 200 times, 0.1 s apart, so for 20 seconds or a little more,
                      // until the queue shows as disabled. Without this wait the second worksheet
                      // could be sent before the printer has noticed its empty tray, and no notice
                      // would appear.
                      ASSERT_EQ(std::system("for i in $(seq 200); do lpstat -p empty-tray | grep -q disabled && "
                                            "exit 0; sleep 0.1; done; exit 1"),
                                0);
                  }},
                 {kHighestNumberShown, "5\r"},
                 {kPrinterNoticeShown, " "},
                 {kPrintMenuShown, "", [&] { EXPECT_EQ(rig.program.state.errorNumber, ErrorNumber::OutOfPaper); }},
             });
    EXPECT_TRUE(session.run());
}

TEST_F(SpooledPrintouts, NoDestinationStopsTheGameWithDeviceUnavailable) {
    // The scheduler is shared by the whole process, so a default set by an earlier test could
    // still be there. LPDEST is not set here either, which leaves the port nothing to choose.
    scheduler->forgetDefault();
    ScriptedRig rig(testing::kScriptStart, {}, &port);
    PrintSession session(rig, {
                                  {kNamePrompt, "Jenny\r"},
                                  {kMainMenuShown, "p\r"},
                                  {kPrintMenuShown, "m\r"},
                                  {kHighestNumberShown, "2\r"},
                                  {"Hit any key to return to system", " "},
                              });
    // The program ends by itself here, so the test checks its exit status and message rather than
    // the result of the session.
    EXPECT_EQ(rig.run(), 1);
    EXPECT_NE(rig.exitMessage.find("Device unavailable"), std::string::npos) << rig.exitMessage;
}

TEST_F(SpooledPrintouts, AWorksheetFromThePdfPrinterIsOnePageWithItsProblems) {
    scheduler->addPdfQueue("worksheets-pdf", "Letter");
    setenv("LPDEST", "worksheets-pdf", 1);
    ScriptedRig rig(testing::kScriptStart, {}, &port);
    PrintSession session(rig, {
                                  {kNamePrompt, "Jenny\r"},
                                  {kMainMenuShown, "p\r"},
                                  {kPrintMenuShown, "M\r"},
                                  {kHighestNumberShown, "9\r"},
                                  {kPrintMenuShown, ""},
                              });
    EXPECT_TRUE(session.run());
    // Waits until the job has completed, so the tools below read a finished file.
    const auto pdf = scheduler->nextPdf("worksheets-pdf");
    ASSERT_FALSE(pdf.empty()) << "no PDF came out";
    // The line end after the 1 matters: without it, 10 or more pages would match as well.
    EXPECT_NE(commandOutput("pdfinfo '" + pdf.string() + "'").find("Pages:           1\n"), std::string::npos);
    const std::string text = commandOutput("pdftotext -layout '" + pdf.string() + "' -");
    EXPECT_NE(text.find("FIGGLEBERRY v1.5"), std::string::npos) << text;
    EXPECT_NE(text.find(kDate), std::string::npos) << text;
    // Nothing else on the page holds a times sign or an equals sign.
    const auto count = [&](std::string_view what) {
        int found = 0;
        // Searches again from one character past each match, until find returns npos.
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
            ++found;
        }
        return found;
    };
    // A worksheet holds 25 problems, each with one times sign and one equals sign.
    EXPECT_EQ(count(" x "), 25) << text;
    EXPECT_EQ(count(" ="), 25) << text;
    // The last problem drawn is the last one on the page.
    const GameState& state = rig.program.state;
    // Nothing is drawn after the last problem, so the state still holds its operands. With 7 and 5
    // this gives "7 x 5 =".
    const std::string last = std::to_string(state.firstOperand) + " x " + std::to_string(state.secondOperand) + " =";
    // Both sides are the position just past an equals sign. If "7 x 5 =" is last found at 900, its
    // 7 characters end at 907, so the last equals sign of the whole text has to be at 906.
    EXPECT_EQ(text.rfind(last) + last.size(), text.rfind('=') + 1) << text;
}

}  // namespace
}  // namespace figgleberry
