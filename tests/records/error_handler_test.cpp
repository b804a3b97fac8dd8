/*
 * Hands handleError device errors built by hand and checks how it ends: it returns and the program
 * goes on, it throws RestartRequested, or it throws ProgramExit with a message. The ending depends
 * on the error number, the resume point passed in and whether the handler is installed, so the
 * fixture installs it and single tests switch it off or put it back. Keys are scripted before the
 * call because notices and stop messages wait for one. Where a test must see what becomes of the
 * channel, it opens the user file first.
 */
#include "records/error_handler.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "board/frame.h"
#include "program/control_flow.h"
#include "support/child_process.h"
#include "support/screen_check.h"
#include "support/scripted_rig.h"

namespace figgleberry {
namespace {

using namespace std::chrono_literals;
using testing::inChildProcess;
using testing::screenShows;
using testing::ScriptedRig;

class ErrorHandler : public ::testing::Test {
protected:
    // Name, file name and copy counter get values that differ from the reset ones, so that a test
    // can tell a state kept from a state cleared.
    void SetUp() override {
        rig.program.console.setWidth(40);
        drawFrame(rig.program.console);
        state.userName = "Jenny";
        state.userFileName = "Jenny.DAT";
        state.copyCounter = 1;
        installErrorHandler(rig.program);
    }
    // The ProgramExit that `action` ends in.
    template <class Action>
    ProgramExit exitOf(Action action) {
        try {
            action();
        } catch (const ProgramExit& exit) {
            return exit;
        }
        ADD_FAILURE() << "the program did not stop";
        return {};
    }
    ScriptedRig rig;
    GameState& state = rig.program.state;
};

TEST_F(ErrorHandler, ReadingPastTheEndAfterTheMissedProblemReadGivesABlankRightLine) {
    // Opening for append and closing leaves an empty file, so the input channel stands at its end
    // from the start.
    rig.program.files.openForAppend("Jenny.DAT");
    rig.program.files.close();
    rig.program.files.openForInput("Jenny.DAT");
    state.rightLine = "old";
    handleError(rig.program, DeviceError(ErrorNumber::InputPastEndOfFile, "test"), ResumePoint::AfterMissedProblemRead);
    EXPECT_EQ(state.rightLine, " ");
    EXPECT_EQ(state.errorNumber, ErrorNumber::InputPastEndOfFile);
    // The channel stays open so that the printout finds the end at its next test.
    EXPECT_EQ(rig.program.files.mode(), FileMode::Input);
    EXPECT_EQ(rig.program.errorHandling, ErrorHandling::Installed);
}

TEST_F(ErrorHandler, APrinterErrorAtThePrintMenuClosesTheFileAndShowsTheNotice) {
    for (const std::int16_t number : {ErrorNumber::DeviceTimeout, ErrorNumber::DeviceFault, ErrorNumber::OutOfPaper}) {
        SCOPED_TRACE(number);
        rig.program.files.openForAppend("Jenny.DAT");
        rig.program.files.close();
        rig.program.files.openForInput("Jenny.DAT");
        bool noticeShown = false;
        rig.display.observe([&](const ScreenBuffer& screen, std::chrono::nanoseconds) {
            // The notice may be gone by the time handleError returns, so a sighting is remembered
            // across screens.
            noticeShown = noticeShown || glyphRow(screen, 11).find("Your printer") != std::string::npos;
        });
        // The key that dismisses the notice does not reach the print menu.
        rig.keys.type("p", 2s);
        handleError(rig.program, DeviceError(number, "test"), ResumePoint::PrintMenu);
        EXPECT_TRUE(noticeShown);
        EXPECT_TRUE(rig.keys.exhausted());
        EXPECT_TRUE(rig.program.console.pollKey().empty());
        EXPECT_EQ(rig.program.files.mode(), FileMode::Closed);
        EXPECT_EQ(state.userName, "Jenny");
        EXPECT_EQ(state.copyCounter, 1);
        EXPECT_EQ(state.errorNumber, number);
    }
}

TEST_F(ErrorHandler, AWriteProtectedDiskShowsItsNoticeResetsEverythingAndRestarts) {
    rig.program.files.openForAppend("Jenny.DAT");
    rig.program.files.print(" 7 + 5 =");
    bool noticeShown = false;
    rig.display.observe([&](const ScreenBuffer& screen, std::chrono::nanoseconds) {
        noticeShown = noticeShown || glyphRow(screen, 11).find("Floppy write protected!") != std::string::npos;
    });
    rig.keys.type("k", 3s);
    EXPECT_THROW(handleError(rig.program, DeviceError(ErrorNumber::PermissionDenied, "test"), ResumePoint::StartUpLoop),
                 RestartRequested);
    EXPECT_TRUE(noticeShown);
    EXPECT_TRUE(rig.keys.exhausted());
    EXPECT_EQ(state.userName, "");
    EXPECT_EQ(state.userFileName, "");
    EXPECT_EQ(state.copyCounter, 0);
    EXPECT_EQ(rig.program.files.mode(), FileMode::Closed);
    // Every channel closed: what was printed to the file is on the disk.
    EXPECT_EQ(std::filesystem::file_size(rig.folder / "Jenny.DAT"), 8u);
    // The current colours show in a cell once something is printed. Printing moves the cursor one
    // past the x, hence the column minus 1.
    rig.program.console.print("x");
    EXPECT_EQ(rig.program.console.screen()
                  .at(rig.program.console.cursorRow(), rig.program.console.cursorColumn() - 1)
                  .attribute,
              attributeOf(7, 0));
}

TEST_F(ErrorHandler, AnyOtherErrorStopsTheProgramWithItsMessage) {
    // With the cursor in row 12 the message starts in row 13. Its 47 characters fill that row's 40
    // columns and put the last 7, nny.DAT, in row 14; row 15 keeps its frame and row 16 takes the
    // last words.
    rig.program.console.locate(12, 5);
    rig.program.files.openForAppend("Jenny.DAT");
    rig.program.files.print(" 9 - 4 =");
    // A key typed before the stop is thrown away; only a key pressed after the message ends it.
    rig.keys.type("a");
    rig.keys.type("b", 5s);
    const ProgramExit exit = exitOf([&] {
        handleError(rig.program, DeviceError(ErrorNumber::FileNotFound, "FileChannel::remove Jenny.DAT"),
                    ResumePoint::StartUpLoop);
    });
    EXPECT_NE(exit.status, 0);
    EXPECT_EQ(exit.message, "File not found in FileChannel::remove Jenny.DAT");
    EXPECT_TRUE(rig.keys.exhausted());
    // The message starts on the line after the cursor; one line is skipped before the last words.
    // The rest of the screen stays as it was.
    EXPECT_EQ(rig.row(13), "File not found in FileChannel::remove Je");
    EXPECT_EQ(rig.row(14).substr(0, 7), "nny.DAT");
    EXPECT_EQ(rig.row(15), "▓██████████████████████████████████████▓");
    EXPECT_EQ(rig.row(16).substr(0, 31), "Hit any key to return to system");
    EXPECT_EQ(rig.program.console.width(), 40);
    EXPECT_EQ(rig.program.files.mode(), FileMode::Closed);
    EXPECT_EQ(std::filesystem::file_size(rig.folder / "Jenny.DAT"), 8u);
    EXPECT_EQ(rig.program.errorHandling, ErrorHandling::Off);
}

TEST_F(ErrorHandler, AHandledNumberCaughtAwayFromItsResumePointStops) {
    // Each number has a resume point where it is handled: end of file after the missed problem
    // read, printer errors at the print menu. The pairs here cross them over.
    const struct {
        std::int16_t number;
        ResumePoint here;
    } cases[] = {
        {ErrorNumber::InputPastEndOfFile, ResumePoint::StartUpLoop},
        {ErrorNumber::InputPastEndOfFile, ResumePoint::PrintMenu},
        {ErrorNumber::DeviceTimeout, ResumePoint::StartUpLoop},
        {ErrorNumber::OutOfPaper, ResumePoint::AfterMissedProblemRead},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // Each stop leaves the handling Off, and an error then stops whatever its number. Without
        // installing again, the later cases would pass for the wrong reason.
        installErrorHandler(rig.program);
        rig.keys.type("k", 1s);
        const ProgramExit exit = exitOf([&] { handleError(rig.program, DeviceError(c.number, "test"), c.here); });
        EXPECT_EQ(exit.message, std::string(errorMessage(c.number)) + " in test");
    }
}

TEST_F(ErrorHandler, AnErrorBeforeTheHandlerIsInstalledStops) {
    // The same number and resume point restart the program when the handler is installed, so the
    // stop here comes from Off alone.
    rig.program.errorHandling = ErrorHandling::Off;
    rig.keys.type("k", 1s);
    const ProgramExit exit = exitOf([&] {
        handleError(rig.program, DeviceError(ErrorNumber::PermissionDenied, "test"), ResumePoint::StartUpLoop);
    });
    EXPECT_EQ(exit.message, "Permission denied in test");
}

TEST_F(ErrorHandler, AnErrorWhileTheHandlerRunsStops) {
    // Closing channel 2 after a printer error must write out a line, onto a disk that takes no
    // more: in a child where no file may grow.
    rig.program.files.openForAppend("Jenny.DAT");
    // These bytes stay in the channel until it is closed, so the write that fails happens inside
    // the handler.
    rig.program.files.print(" 9 - 4 =");
    rig.keys.type("k", 1s);
    const int result = inChildProcess([&] {
        // The limit holds for the whole process, and with the hard limit at 0 an ordinary process
        // cannot raise it again; hence the child.
        const rlimit noGrowth{0, 0};
        // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that
        // the channel can report. Status 2 keeps a failed set-up apart from a failed check.
        if (::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &noGrowth) != 0) {
            return 2;
        }
        const ProgramExit exit = exitOf(
            [&] { handleError(rig.program, DeviceError(ErrorNumber::DeviceTimeout, "test"), ResumePoint::PrintMenu); });
        // The second error's message replaces that of the printer timeout passed in.
        return exit.message == "Disk full in FileChannel::close Jenny.DAT" && !screenShows(rig.screen(), "Your printer")
                   ? 0
                   : 1;
    });
    EXPECT_NE(result, 2) << "the child could not forbid files to grow";
    EXPECT_EQ(result, 0)
        << "the stop did not say \"Disk full in FileChannel::close Jenny.DAT\", or the printer notice showed";
}

}  // namespace
}  // namespace figgleberry
