/*
 * Drives the spooler port through a PrinterChannel against a real CUPS scheduler, and checks what
 * comes out of the queue and which error a printout raises when something is in the way. A test
 * adds its queues, names one in LPDEST, prints, and compares the kept job or the PDF. The
 * scheduler is shared by the process, so a test that stops or suspends it also brings it back. The
 * last test replaces it with a SilentScheduler, for connections that are never made, dropped or
 * refused.
 */
#include "platform/printer/spooler_port.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "console/device_error.h"
#include "console/printer_channel.h"
#include "printer/cups_scheduler.h"
#include "printer/silent_scheduler.h"
#include "support/child_process.h"
#include "support/scripted_rig.h"

namespace figgleberry {
namespace {

using testing::commandOutput;

// Every test here talks to the process's own scheduler and names its queue through LPDEST.
class SpoolerPortTest : public testing::SchedulerTest {
protected:
    // The error a printout raises, 0 when it was printed.
    static std::int16_t errorOfPrintout(PrinterChannel& printer, const std::string& line) {
        // Both calls are inside the try, because a failure may surface while the line is written
        // or only when the job is finished.
        try {
            printer.printLine(line);
            printer.endPrintout();
        } catch (const DeviceError& error) {
            return error.number();
        }
        return 0;
    }
};

TEST_F(SpoolerPortTest, EachPrintoutIsOneJobOfExactlyTheChannelsBytes) {
    scheduler->addKeepingQueue("keeping");
    setenv("LPDEST", "keeping", 1);
    SpoolerPort port;
    testing::ChannelRig printerRig(port);
    PrinterChannel& printer = printerRig.printer;
    printer.printNumber(7);
    printer.print("+");
    printer.printNumber(5);
    printer.print("=");
    // The line holds 8 characters so far, " 7 + 5 =", since printNumber puts a space on both sides
    // of the digit. The tab adds 33 spaces to reach 41, and the x lands in column 42.
    printer.tab(42);
    printer.printLine("x");
    printer.printLine();
    printer.endPrintout();
    EXPECT_EQ(scheduler->nextKeptJob(), " 7 + 5 =" + std::string(33, ' ') + "x\r\n\r\n");
    // 58 lines of 76 columns fit a page at these; the test queues' margins would forgive others.
    const std::set<std::string> options = scheduler->keptJobOptions();
    EXPECT_TRUE(options.contains("lpi=7") && options.contains("cpi=12")) << ::testing::PrintToString(options);
    printer.printLine("second");
    // Closing the channel without endPrintout finishes the job as well.
    printer.close();
    EXPECT_EQ(scheduler->nextKeptJob(), "second\r\n");
}

TEST_F(SpoolerPortTest, TheDestinationIsChosenAsLpChoosesIt) {
    scheduler->addKeepingQueue("first");
    scheduler->addKeepingQueue("second");
    scheduler->addKeepingQueue("fallback");
    scheduler->run("lpadmin -d fallback");
    // LPDEST comes first, then PRINTER, then the scheduler's default. The third row shows that an
    // empty LPDEST counts as unset.
    const struct {
        const char* lpdest;
        const char* printer;
        const char* expected;
    } cases[] = {
        {"first", "second", "first"},
        {nullptr, "second", "second"},
        {"", "second", "second"},
        {nullptr, nullptr, "fallback"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.lpdest ? c.lpdest : "-") << " " << (c.printer ? c.printer : "-"));
        // The last row unsets both variables, so the test leaves neither behind.
        c.lpdest ? setenv("LPDEST", c.lpdest, 1) : unsetenv("LPDEST");
        c.printer ? setenv("PRINTER", c.printer, 1) : unsetenv("PRINTER");
        SpoolerPort port;
        testing::ChannelRig channel(port);
        // Printing an empty string opens the channel, and so settles the destination, without
        // sending a byte.
        channel.printer.print("");
        EXPECT_TRUE(channel.printer.isOpen());
        EXPECT_EQ(port.destination(), c.expected);
    }
}

TEST_F(SpoolerPortTest, NoDestinationIsDeviceUnavailable) {
    // A queue exists but is neither named nor the default, so the test shows that the port does
    // not simply take one it finds.
    scheduler->addKeepingQueue("somewhere");
    scheduler->forgetDefault();
    // The cast gives both elements the type const char*; with a bare nullptr the type of the list
    // could not be deduced.
    for (const char* lpdest : {"nowhere", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(lpdest ? lpdest : "no LPDEST and no default");
        lpdest ? setenv("LPDEST", lpdest, 1) : unsetenv("LPDEST");
        SpoolerPort port;
        testing::ChannelRig printerRig(port);
        PrinterChannel& printer = printerRig.printer;
        EXPECT_EQ(errorOfPrintout(printer, "lost"), ErrorNumber::DeviceUnavailable);
        EXPECT_FALSE(printer.isOpen());
    }
}

TEST_F(SpoolerPortTest, AStoppedOrRejectingQueueIsNotResponding) {
    scheduler->addKeepingQueue("resting");
    setenv("LPDEST", "resting", 1);
    SpoolerPort port;
    testing::ChannelRig printerRig(port);
    PrinterChannel& printer = printerRig.printer;
    // The two commands halt a queue differently: cupsdisable stops its printing while it still
    // accepts jobs, and cupsreject refuses new jobs while the printer stays idle. One port and
    // channel serve both cases and the printout after them.
    for (const auto& [halt, resume] : {std::pair{"cupsdisable resting", "cupsenable resting"},
                                       std::pair{"cupsreject resting", "cupsaccept resting"}}) {
        SCOPED_TRACE(halt);
        scheduler->run(halt);
        EXPECT_EQ(errorOfPrintout(printer, "held"), ErrorNumber::DeviceTimeout);
        scheduler->run(resume);
    }
    // The channel stayed open; the next printout goes out whole.
    EXPECT_EQ(errorOfPrintout(printer, "after"), 0);
    // If a "held" printout had been queued after all, it would come out before this one now that
    // the queue runs again.
    EXPECT_EQ(scheduler->nextKeptJob(), "after\r\n");
}

TEST_F(SpoolerPortTest, AnEmptyTrayIsOutOfPaperForTheNextPrintout) {
    scheduler->addPaperlessQueue("paperless");
    setenv("LPDEST", "paperless", 1);
    SpoolerPort port;
    testing::ChannelRig printerRig(port);
    PrinterChannel& printer = printerRig.printer;
    // The scheduler takes the first printout whole; only its printer then finds the tray empty.
    EXPECT_EQ(errorOfPrintout(printer, "first"), 0);
    // The queue stops some time after the first printout has been accepted, so this polls up to
    // 200 times at 0.1 s intervals. Printing sooner could find the queue still ready.
    ASSERT_TRUE(::testing::AssertionResult(
        std::system(
            "for i in $(seq 200); do lpstat -p paperless | grep -q disabled && exit 0; sleep 0.1; done; exit 1") == 0))
        << "the paperless printer never stopped";
    EXPECT_EQ(errorOfPrintout(printer, "second"), ErrorNumber::OutOfPaper);
}

TEST_F(SpoolerPortTest, ASchedulerThatStopsAnsweringIsNotRespondingAndNoneAtAllIsUnavailable) {
    scheduler->addKeepingQueue("flaky");
    setenv("LPDEST", "flaky", 1);
    SpoolerPort port;
    testing::ChannelRig printerRig(port);
    PrinterChannel& printer = printerRig.printer;
    EXPECT_EQ(errorOfPrintout(printer, "before"), 0);
    // Waits for the job to finish, so that stopping the scheduler cannot cut it off.
    EXPECT_EQ(scheduler->nextKeptJob(), "before\r\n");
    scheduler->stop();
    // This port has already talked to the scheduler, so its absence counts as a timeout; the fresh
    // port below has never reached one and reports the printer unavailable.
    EXPECT_EQ(errorOfPrintout(printer, "while away"), ErrorNumber::DeviceTimeout);
    {
        SpoolerPort fresh;
        testing::ChannelRig freshPrinterRig(fresh);
        PrinterChannel& freshPrinter = freshPrinterRig.printer;
        EXPECT_EQ(errorOfPrintout(freshPrinter, "nobody"), ErrorNumber::DeviceUnavailable);
    }
    scheduler->start();
    // The same port and channel recover once the scheduler is back, without being made anew.
    EXPECT_EQ(errorOfPrintout(printer, "back"), 0);
    EXPECT_EQ(scheduler->nextKeptJob(), "back\r\n");
}

}  // namespace
}  // namespace figgleberry

namespace figgleberry {
namespace {

TEST_F(SpoolerPortTest, AJobThatFailsPartWayNeverPrintsLater) {
    scheduler->addKeepingQueue("midway");
    setenv("LPDEST", "midway", 1);
    SpoolerPort port;
    testing::ChannelRig printerRig(port);
    PrinterChannel& printer = printerRig.printer;
    // Starts the job, so that the scheduler disappears with part of a printout sent.
    printer.printLine("first half");
    scheduler->stop();
    std::int16_t error = 0;
    try {
        // A hundred lines of 70 characters and CRLF are 7200 bytes. The error may come during any
        // of them or at endPrintout, so both are inside the try.
        for (int line = 0; line < 100; ++line) {
            printer.printLine(std::string(70, 'h'));
        }
        printer.endPrintout();
    } catch (const DeviceError& raised) {
        error = raised.number();
    }
    EXPECT_EQ(error, ErrorNumber::DeviceTimeout);
    scheduler->start();
    EXPECT_EQ(errorOfPrintout(printer, "whole"), 0);
    // Had the interrupted job survived the restart, its "first half" could come out here instead.
    EXPECT_EQ(scheduler->nextKeptJob(), "whole\r\n");
    EXPECT_TRUE(scheduler->waitUntilIdle("midway"));
    // With the queue idle nothing is still on its way, so two more seconds without a job show that
    // the partial one is gone.
    EXPECT_EQ(scheduler->nextKeptJob(std::chrono::seconds(2)), "");
}

}  // namespace
}  // namespace figgleberry

namespace figgleberry {
namespace {

TEST_F(SpoolerPortTest, FiftyEightLinesOfSeventySixColumnsFitOnePageOfA4AndOfLetter) {
    const struct {
        const char* queue;
        const char* pageSize;
        const char* pdfinfoSize;
    } cases[] = {
        {"pdf-a4", "A4", "595 x 842 pts (A4)"},
        {"pdf-letter", "Letter", "612 x 792 pts (letter)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue);
        scheduler->addPdfQueue(c.queue, c.pageSize);
        setenv("LPDEST", c.queue, 1);
        SpoolerPort port;
        testing::ChannelRig printerRig(port);
        PrinterChannel& printer = printerRig.printer;
        // The widest and longest page the game prints: every line reaches column 76.
        printer.printLine("first" + std::string(71, '-'));
        for (int line = 2; line < 58; ++line) {
            printer.printNumber(static_cast<std::int16_t>(line));
            printer.print("x");
            printer.printNumber(9);
            printer.print("=");
            printer.tab(42);
            printer.printLine(std::string(35, '.'));
        }
        // 72 dashes and the 4 letters of "last" reach column 76 as well.
        printer.printLine(std::string(72, '-') + "last");
        printer.endPrintout();
        const auto pdf = scheduler->nextPdf(c.queue);
        ASSERT_FALSE(pdf.empty()) << "no PDF came out";
        const std::string info = commandOutput("pdfinfo '" + pdf.string() + "'");
        EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
        // Makes sure the page has the size asked for; otherwise both cases could pass on the same
        // paper.
        EXPECT_NE(info.find(c.pdfinfoSize), std::string::npos) << info;
        const std::string text = commandOutput("pdftotext -layout '" + pdf.string() + "' -");
        EXPECT_NE(text.find("first" + std::string(71, '-')), std::string::npos) << text;
        EXPECT_NE(text.find(" 2 x 9 ="), std::string::npos) << text;
        EXPECT_NE(text.find("57 x 9 ="), std::string::npos) << text;
        EXPECT_NE(text.find(std::string(72, '-') + "last"), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace figgleberry

namespace figgleberry {
namespace {

TEST_F(SpoolerPortTest, ASuspendedSchedulerIsNotRespondingAtWhicheverExchangeItStopsAndPrintingGoesOnAfter) {
    scheduler->addKeepingQueue("sleepy");
    setenv("LPDEST", "sleepy", 1);
    // What before does decides which exchange meets the suspended scheduler: nothing done yet, the
    // channel open but no job begun, or a job already begun.
    const struct {
        const char* name;
        std::function<void(PrinterChannel&)> before;  // done before the scheduler stops
        std::string printedBefore;
    } cases[] = {
        {"finding the destination", [](PrinterChannel&) {}, ""},
        // Open, so that the first byte starts the job.
        {"starting the job", [](PrinterChannel& p) { p.print(""); }, ""},
        {"in the middle of the job", [](PrinterChannel& p) { p.printLine("first"); }, "first\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpoolerPort port;
        testing::ChannelRig rig(port);
        PrinterChannel& printer = rig.printer;
        c.before(printer);
        // Unlike stop(), this leaves the process and its sockets in place, so requests can still
        // be sent but no answer comes back.
        scheduler->suspend();
        const int error = testing::errorNumberOf([&] {
            for (int line = 0; line < 20; ++line) {
                printer.printLine(std::string(70, 'h'));
            }
            printer.endPrintout();
        });
        // Read before resume(), so that a failure message shows the state during the wait.
        const std::string stateWhileWaited = scheduler->processState();
        scheduler->resume();
        EXPECT_EQ(error, ErrorNumber::DeviceTimeout) << "the scheduler's process: " << stateWhileWaited;
        EXPECT_EQ(errorOfPrintout(printer, "after"), 0);
        // A printout the scheduler received whole before it stopped answering may come out; a
        // part of one never does, and the next printout comes out once.
        std::string interrupted = c.printedBefore;
        // The full text of the interrupted printout: 20 lines, after "first" in the last case.
        // Only this exact text may come out besides "after".
        for (int line = 0; line < 20; ++line) {
            interrupted += std::string(70, 'h') + "\r\n";
        }
        bool nextCameOut = false;
        // Collects jobs until none comes in time: 10 seconds for the first, 2 for each later one.
        // An interrupted printout may come out before or after the next one, so the order is not
        // checked.
        for (std::string job = scheduler->nextKeptJob(std::chrono::seconds(10)); !job.empty();
             job = scheduler->nextKeptJob(std::chrono::seconds(2))) {
            if (job == "after\r\n") {
                EXPECT_FALSE(nextCameOut) << "the next printout came out twice";
                nextCameOut = true;
            } else {
                EXPECT_EQ(job, interrupted) << "a part of a printout came out";
            }
        }
        EXPECT_TRUE(nextCameOut);
    }
}

}  // namespace
}  // namespace figgleberry

namespace figgleberry {
namespace {

// A scheduler that answers nothing is not responding, never "no print system": left to itself
// the port waits for it as long as the game does, whether it never takes the connection or takes
// it and hangs up, and the game's own limit gives Device timeout. Only where nothing listens is
// the printer unavailable.
TEST(SilentSchedulerTest, ASchedulerThatAnswersNothingIsNotRespondingAndOnlyNoneAtAllIsUnavailable) {
    using Kind = testing::SilentScheduler::Kind;
    // Past every limit the port has ever had of its own (five seconds to make a connection).
    constexpr auto kBeyondThePortsLimits = std::chrono::seconds(8);
    // portLeftToItself is what the port alone reports within 8 seconds, and error is what the
    // channel makes of it. Busy means the port is still waiting, which the channel ends as
    // DeviceTimeout.
    const struct {
        const char* name;
        Kind kind;
        PrinterStatus portLeftToItself;
        int error;
    } cases[] = {
        {"never takes the connection", Kind::NeverTakesConnections, PrinterStatus::Busy, ErrorNumber::DeviceTimeout},
        {"takes it and hangs up", Kind::HangsUp, PrinterStatus::NotResponding, ErrorNumber::DeviceTimeout},
        {"nothing listens", Kind::NothingListens, PrinterStatus::Unavailable, ErrorNumber::DeviceUnavailable},
    };
    // The port needs a name to ask for; no such queue has to exist, since nothing here answers.
    setenv("LPDEST", "classroom", 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made before the ports, because each port's thread reads CUPS_SERVER when it first talks
        // to a scheduler, and destroyed after them.
        testing::SilentScheduler scheduler(c.kind);
        {
            SpoolerPort port;
            PrinterStatus status = port.open();
            // Busy from open() is not a result yet, so answer() waits for one; Busy again after 8
            // seconds is the expected outcome where connections are never taken.
            if (status == PrinterStatus::Busy) {
                status = port.answer(kBeyondThePortsLimits);
            }
            EXPECT_EQ(status, c.portLeftToItself);
            if (status == PrinterStatus::Busy) {
                // Gives up the exchange still under way before the port is destroyed.
                port.abandon();
            }
        }
        // A second, fresh port, so that nothing the first one learned affects what the channel
        // reports.
        SpoolerPort port;
        testing::ChannelRig rig(port);
        EXPECT_EQ(testing::errorNumberOf([&] { rig.printer.printLine("lost"); }), c.error);
    }
    // No SchedulerTest fixture is at work here, so the test clears the variable itself.
    unsetenv("LPDEST");
}

}  // namespace
}  // namespace figgleberry
