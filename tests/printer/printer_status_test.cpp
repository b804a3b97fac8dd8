/*
 * Pins, table by table, how raw conditions become a PrinterStatus: a queue's state and reasons,
 * the scheduler's IPP status codes, the parallel port's status bits and the errno of a failed
 * write. The functions under test take plain values, so no scheduler or printer is involved. Each
 * loop traces its input, so a failure names its row.
 */
#include <gtest/gtest.h>
#include <linux/lp.h>

#include <cerrno>

#include "platform/printer/device_port.h"
#include "platform/printer/spooler_status.h"

namespace figgleberry {
namespace {

// The IPP printer-state values, written out here so that the test needs no CUPS header.
constexpr int kIdle = 3;
constexpr int kProcessing = 4;
constexpr int kStopped = 5;

// One queue as the scheduler describes it: reasons is a comma-separated list, and accepting tells
// whether it takes new jobs.
struct QueueCase {
    int state;
    const char* reasons;
    bool accepting;
    PrinterStatus expected;
};

TEST(SpoolerStatus, QueueStateAndReasons) {
    // The rows with two reasons fix the precedence: media-empty wins over cover-open, and offline
    // wins over cover-open, whichever is listed first. A listed reason also wins over the stopped
    // state, so a stopped queue with an open door is a Fault, while one that is merely paused is
    // NotResponding. The severity suffix does not matter for media-empty: both -error and -warning
    // give OutOfPaper.
    const QueueCase cases[] = {
        {kIdle, "none", true, PrinterStatus::Ready},
        {kProcessing, "", true, PrinterStatus::Ready},
        {kIdle, "media-low-warning,toner-low-report", true, PrinterStatus::Ready},
        {kIdle, "media-empty-error", true, PrinterStatus::OutOfPaper},
        {kIdle, "media-needed", true, PrinterStatus::OutOfPaper},
        {kStopped, "paused,media-empty-warning", true, PrinterStatus::OutOfPaper},
        {kIdle, "offline-report", true, PrinterStatus::NotResponding},
        {kIdle, "timed-out-error", true, PrinterStatus::NotResponding},
        {kProcessing, "connecting-to-device", true, PrinterStatus::NotResponding},
        {kIdle, "shutdown", true, PrinterStatus::NotResponding},
        {kIdle, "cover-open-error", true, PrinterStatus::Fault},
        {kStopped, "door-open-error,paused", true, PrinterStatus::Fault},
        {kIdle, "offline-report,cover-open-error", true, PrinterStatus::NotResponding},
        {kIdle, "cover-open-error,media-empty-error", true, PrinterStatus::OutOfPaper},
        {kStopped, "paused", true, PrinterStatus::NotResponding},
        {kStopped, "none", true, PrinterStatus::NotResponding},
        {kIdle, "none", false, PrinterStatus::NotResponding},
        // A reason that only resembles a listed one is not it.
        {kIdle, "media-empty-ish-warning", true, PrinterStatus::Ready},
        {kIdle, "-error", true, PrinterStatus::Ready},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.state << " " << c.reasons << " " << c.accepting);
        EXPECT_EQ(destinationStatus(c.state, c.reasons, c.accepting), c.expected);
    }
}

// The 0x04xx codes do not share one meaning: 0x0400 and 0x040a are Failed, while 0x0401, 0x0406
// and 0x0407 are Unavailable.
TEST(SpoolerStatus, SchedulerRefusals) {
    const struct {
        int ippStatus;
        PrinterStatus expected;
    } cases[] = {
        {0x0000, PrinterStatus::Ready},         {0x0001, PrinterStatus::Ready},
        {0x0400, PrinterStatus::Failed},        {0x040a, PrinterStatus::Failed},
        {0x0401, PrinterStatus::Unavailable},   {0x0406, PrinterStatus::Unavailable},
        {0x0407, PrinterStatus::Unavailable},   {0x0500, PrinterStatus::NotResponding},
        {0x0503, PrinterStatus::NotResponding}, {0x0506, PrinterStatus::NotResponding},
        {0x1000, PrinterStatus::Unavailable},
    };
    for (const auto& c : cases) {
        // The trace prints the code in decimal, so 0x0506 appears as 1286.
        SCOPED_TRACE(c.ippStatus);
        EXPECT_EQ(schedulerRefusalStatus(c.ippStatus), c.expected);
    }
}

TEST(DeviceStatus, StatusLinesAndWriteErrors) {
    // LP_PERRORP is set while there is no error, so a ready printer shows both bits. Its absence
    // beside LP_PSELECD therefore gives Fault, and LP_PERRORP without LP_PSELECD gives
    // NotResponding. LP_POUTPA decides alone, with or without the other two.
    constexpr int kReady = LP_PSELECD | LP_PERRORP;
    const struct {
        int statusByte;
        PrinterStatus expected;
    } lines[] = {
        {kReady, PrinterStatus::Ready},
        {kReady | LP_PBUSY | LP_PACK, PrinterStatus::Ready},
        {kReady | LP_POUTPA, PrinterStatus::OutOfPaper},
        {LP_POUTPA, PrinterStatus::OutOfPaper},
        {LP_PERRORP, PrinterStatus::NotResponding},
        {LP_PSELECD, PrinterStatus::Fault},
    };
    for (const auto& c : lines) {
        SCOPED_TRACE(c.statusByte);
        EXPECT_EQ(lineStatus(c.statusByte), c.expected);
    }
    const struct {
        int errorCode;
        PrinterStatus expected;
    } writes[] = {
        {ENOSPC, PrinterStatus::OutOfPaper},    {ETIMEDOUT, PrinterStatus::NotResponding},
        {EAGAIN, PrinterStatus::NotResponding}, {EIO, PrinterStatus::Fault},
        {ENODEV, PrinterStatus::Unavailable},   {EROFS, PrinterStatus::Failed},
    };
    for (const auto& c : writes) {
        SCOPED_TRACE(c.errorCode);
        EXPECT_EQ(writeFailureStatus(c.errorCode), c.expected);
    }
}

}  // namespace
}  // namespace figgleberry
