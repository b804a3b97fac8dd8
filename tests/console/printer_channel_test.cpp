/*
 * Drives a printer channel against a fake port that records the bytes it takes, and compares those
 * bytes and the head column with what a line of 80 columns calls for. The layout tests run single
 * statements and whole sequences; the failure and opening tests make the port refuse a byte or the
 * open, then go on with the same channel. The waiting tests delay the port's answer on a virtual
 * clock, which moves as the channel waits through the Console, so a silent printer is given up on
 * without real seconds passing.
 */
#include "console/printer_channel.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>

#include "console/device_error.h"
#include "platform/scripted/fake_printer_port.h"
#include "platform/termination.h"
#include "support/child_process.h"
#include "support/scripted_rig.h"

namespace figgleberry {
namespace {

const std::string kLineEnd = "\r\n";

std::string blanks(int count) {
    // The count must not be negative: the cast would turn it into a huge size and the string could
    // not be built.
    return std::string(static_cast<std::size_t>(count), ' ');
}

// One statement, run on a channel whose head starts at column 0. Head columns count from 0 while
// tabs count from 1, so tab 42 leaves the head at 41. The column is checked beside the bytes
// because it decides where the next item goes.
struct LayoutCase {
    const char* name;
    std::function<void(PrinterChannel&)> statement;
    std::string expectedBytes;
    int expectedHeadColumn;
};

TEST(PrinterChannelLayout, ItemsTabsAndLineEnds) {
    const std::string x45(45, 'x');
    const std::string x76(76, 'y');
    const std::string x80(80, 'z');
    const LayoutCase cases[] = {
        {"a 76-character line is one line", [&](PrinterChannel& p) { p.printLine(x76); }, x76 + kLineEnd, 0},
        {"an 80-character line ends itself, so the caller's line end leaves an empty line",
         [&](PrinterChannel& p) { p.printLine(x80); }, x80 + kLineEnd + kLineEnd, 0},
        {"an 80-character item without a line end", [&](PrinterChannel& p) { p.print(x80); }, x80 + kLineEnd, 0},
        {"an empty line is the line end alone", [](PrinterChannel& p) { p.printLine(); }, kLineEnd, 0},
        {"tab 33 at the start of a line sends 32 blanks", [](PrinterChannel& p) { p.tab(33); }, blanks(32), 32},
        {"tab 42 after a 45-character item ends the line, then 41 blanks",
         [&](PrinterChannel& p) {
             // The head is at 45, already past column 41, so the line has to end before the 41
             // blanks are sent.
             p.print(x45);
             p.tab(42);
         },
         x45 + kLineEnd + blanks(41), 41},
        {"tab 42 after the 8 characters of a problem sends 33 blanks",
         [](PrinterChannel& p) {
             // Numbers bring their own blanks: " 7 " is 3 characters, "+" makes 4, " 5 " makes 7
             // and "=" makes 8. From there to column 41 is 33 blanks, and " 3 " leaves the head at
             // 44.
             p.printNumber(7);
             p.print("+");
             p.printNumber(5);
             p.print("=");
             p.tab(42);
             p.printNumber(3);
         },
         " 7 + 5 =" + blanks(33) + " 3 ", 44},
        {"tab to the column the head is at sends nothing",
         [](PrinterChannel& p) {
             // Three characters put the head at column 3, which is tab 4, so no blank and no line
             // end is due.
             p.print("abc");
             p.tab(4);
             p.print("d");
         },
         "abcd", 4},
        {"tab below 1 is column 1", [](PrinterChannel& p) { p.tab(-5); }, "", 0},
        {"tab past the width wraps round: 81 is column 1 and ends a started line",
         [](PrinterChannel& p) {
             // Tab 81 wraps to head column 0. The head is at 2 by then, so the line end alone gets
             // it there.
             p.print("ab");
             p.tab(81);
         },
         "ab" + kLineEnd, 0},
        {"tab 82 is column 2", [](PrinterChannel& p) { p.tab(82); }, blanks(1), 1},
        {"a number that does not fit the 2 columns left starts the next line",
         [](PrinterChannel& p) {
             // " 5 " needs 3 columns and 78 + 3 is 81, so the number moves to the next line whole
             // instead of being split.
             p.print(std::string(78, 'n'));
             p.printNumber(5);
         },
         std::string(78, 'n') + kLineEnd + " 5 ", 3},
        {"a number that fits exactly fills the line, which ends at once",
         [](PrinterChannel& p) {
             // 77 + 3 fills column 80 exactly and the line ends itself; the line end that
             // printNumberLine adds then leaves an empty line.
             p.print(std::string(77, 'n'));
             p.printNumberLine(-5);
         },
         std::string(77, 'n') + "-5 " + kLineEnd + kLineEnd, 0},
        {"an item longer than a line starts a new line and wraps at 80",
         [](PrinterChannel& p) {
             // 85 characters do not fit behind "ab", so the line ends first. The item then fills
             // 80 columns, which ends that line too, and the remaining 5 set the head column.
             p.print("ab");
             p.print(std::string(85, 'q'));
         },
         "ab" + kLineEnd + std::string(80, 'q') + kLineEnd + std::string(5, 'q'), 5},
        {"a carriage return in a text gets its line feed and returns the head",
         [](PrinterChannel& p) { p.print("ab\rcd"); }, "ab\r\ncd", 2},
        {"a backspace steps the head back, not below 0", [](PrinterChannel& p) { p.print("\bab\b"); }, "\bab\b", 1},
        {"other control bytes leave the head", [](PrinterChannel& p) { p.print("a\x07\tb"); }, "a\x07\tb", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A port and channel of its own for each case, so that no bytes or head column carry over
        // from the case before.
        FakePrinterPort port;
        testing::ChannelRig printerRig(port);
        PrinterChannel& printer = printerRig.printer;
        c.statement(printer);
        EXPECT_EQ(port.bytes(), c.expectedBytes);
        EXPECT_EQ(printer.headColumn(), c.expectedHeadColumn);
    }
}

TEST(PrinterChannelLayout, EveryLineEndIsExactlyCarriageReturnLineFeed) {
    FakePrinterPort port;
    testing::ChannelRig printerRig(port);
    PrinterChannel& printer = printerRig.printer;
    printer.printLine("one");
    printer.printNumberLine(12);
    printer.printLine(std::string(80, 'w'));
    printer.printLine();
    const std::string& bytes = port.bytes();
    // Three line ends follow the 80 characters: the full line's own, the one printLine adds, and
    // the empty line's.
    EXPECT_EQ(bytes, "one\r\n 12 \r\n" + std::string(80, 'w') + "\r\n\r\n\r\n");
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            // A carriage return as the last byte is compared with the null that std::string yields
            // at its size, so it fails here and does not read past the end.
            EXPECT_EQ(bytes[i + 1], '\n') << "at byte " << i;
        }
        if (bytes[i] == '\n') {
            EXPECT_EQ(bytes[i - 1], '\r') << "at byte " << i;
        }
    }
}

// Pairs the status the port reports for a byte with the error number the channel must raise for
// it.
struct FailureCase {
    const char* name;
    PrinterStatus status;
    std::int16_t expectedError;
};

TEST(PrinterChannelFailures, AFailingByteRaisesItsNumberAndKeepsWhatCameBefore) {
    const FailureCase cases[] = {
        {"not responding", PrinterStatus::NotResponding, ErrorNumber::DeviceTimeout},
        {"fault", PrinterStatus::Fault, ErrorNumber::DeviceFault},
        {"out of paper", PrinterStatus::OutOfPaper, ErrorNumber::OutOfPaper},
        {"a refused byte", PrinterStatus::Unavailable, ErrorNumber::DeviceUnavailable},
        {"anything else", PrinterStatus::Failed, ErrorNumber::DeviceIoError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakePrinterPort port;
        testing::ChannelRig printerRig(port);
        PrinterChannel& printer = printerRig.printer;
        // Bytes count from 0: "abcd" are bytes 0 to 3 and get through, and the "e" is the one that
        // fails.
        port.failAtByte(4, c.status);
        try {
            printer.printLine("abcdefgh");
            // Without this line a call that raises nothing would leave the try block quietly and
            // the number would go unchecked.
            ADD_FAILURE() << "no error raised";
        } catch (const DeviceError& error) {
            EXPECT_EQ(error.number(), c.expectedError);
        }
        EXPECT_EQ(port.bytes(), "abcd");
        EXPECT_TRUE(printer.isOpen());
        // The head counts the bytes the printer took, not the length of the text asked for: 4, not
        // 8.
        EXPECT_EQ(printer.headColumn(), 4);
        // The channel stays open and goes on from where its head is.
        printer.printLine("z");
        // The rest of the failed line, "efgh", is not sent later; the new text follows directly on
        // what was printed.
        EXPECT_EQ(port.bytes(), "abcdz\r\n");
        EXPECT_EQ(port.opens(), 1);
    }
}

TEST(PrinterChannelFailures, AFailingLineFeedLeavesTheCarriageReturnPrinted) {
    FakePrinterPort port;
    testing::ChannelRig printerRig(port);
    PrinterChannel& printer = printerRig.printer;
    // Bytes 0 to 2 are "a", "b" and the carriage return, so byte 3 is the line feed.
    port.failAtByte(3, PrinterStatus::NotResponding);
    EXPECT_THROW(printer.printLine("ab"), DeviceError);
    EXPECT_EQ(port.bytes(), "ab\r");
    // The carriage return went through and has already returned the head, even though its line
    // feed did not follow.
    EXPECT_EQ(printer.headColumn(), 0);
}

// Every printing call, a tab included, has to open the printer first, so each meets the same
// refusal. A failed open must leave nothing behind that keeps a later call from trying again.
TEST(PrinterChannelOpening, NoPrinterIsDeviceUnavailableAndTheChannelStaysClosed) {
    FakePrinterPort port;
    testing::ChannelRig printerRig(port);
    PrinterChannel& printer = printerRig.printer;
    port.setOpenStatus(PrinterStatus::Unavailable);
    const std::function<void()> operations[] = {
        [&] { printer.print("a"); },         [&] { printer.printLine(); }, [&] { printer.printNumber(1); },
        [&] { printer.printNumberLine(1); }, [&] { printer.tab(10); },
    };
    for (const auto& operation : operations) {
        try {
            operation();
            ADD_FAILURE() << "no error raised";
        } catch (const DeviceError& error) {
            EXPECT_EQ(error.number(), ErrorNumber::DeviceUnavailable);
        }
        EXPECT_FALSE(printer.isOpen());
    }
    EXPECT_TRUE(port.bytes().empty());
    // The same channel is used on purpose of the check: once the port accepts an open, the next
    // print opens it with no reset in between.
    port.setOpenStatus(PrinterStatus::Ready);
    printer.print("a");
    EXPECT_TRUE(printer.isOpen());
    EXPECT_EQ(port.bytes(), "a");
}

TEST(PrinterChannelOpening, OpensOnFirstUseAndAgainAfterClose) {
    FakePrinterPort port;
    testing::ChannelRig printerRig(port);
    PrinterChannel& printer = printerRig.printer;
    EXPECT_FALSE(printer.isOpen());
    // Setting up the channel does not touch the port; the first item printed does.
    EXPECT_EQ(port.opens(), 0);
    printer.print("abc");
    EXPECT_TRUE(port.isOpen());
    printer.close();
    EXPECT_FALSE(printer.isOpen());
    EXPECT_FALSE(port.isOpen());
    // A fresh open starts the head at column 0: this item does not count the three before.
    printer.print(std::string(78, 'm'));
    EXPECT_EQ(port.opens(), 2);
    EXPECT_EQ(port.bytes(), "abc" + std::string(78, 'm'));
    // Had the head stayed at 3 over the close, 3 + 78 would be 81 and a line end would have come
    // before the item.
    EXPECT_EQ(printer.headColumn(), 78);
}

// Ending a printout that was never started neither opens the printer nor counts as a printout.
// Closing hands over what is still unfinished, so "second" arrives without an endPrintout of its
// own.
TEST(PrinterChannelOpening, EndPrintoutHandsOverEachPrintout) {
    FakePrinterPort port;
    testing::ChannelRig printerRig(port);
    PrinterChannel& printer = printerRig.printer;
    printer.endPrintout();
    EXPECT_FALSE(printer.isOpen());
    printer.printLine("first");
    printer.endPrintout();
    printer.printLine("second");
    printer.close();
    ASSERT_EQ(port.printouts().size(), 2u);
    EXPECT_EQ(port.printouts()[0], "first\r\n");
    EXPECT_EQ(port.printouts()[1], "second\r\n");
}

// A printer that takes its time is waited for, in the Console's waits, up to the channel's limit.
struct SlowPrinterCase {
    const char* name;
    std::function<void(PrinterChannel&)> before;  // at once, before the printer turns slow
    std::function<void(PrinterChannel&)> statement;
    bool stillOpen;  // after the printer gave no answer
};

// Runs each kind of operation twice, once with an answer a few waits late and once with one far
// past the limit. The first must print as if nothing had happened; the second must raise the
// timeout, abandon the operation once and stop close to the limit.
TEST(PrinterChannelWaiting, APrinterThatAnswersWithinTheLimitPrintsAndOneThatDoesNotIsNotResponding) {
    const auto nothing = [](PrinterChannel&) {};
    const SlowPrinterCase cases[] = {
        {"opening", nothing, [](PrinterChannel& p) { p.printLine("ab"); }, false},
        {"a byte", [](PrinterChannel& p) { p.print("a"); }, [](PrinterChannel& p) { p.printLine("b"); }, true},
        {"the end of the printout", [](PrinterChannel& p) { p.printLine("ab"); },
         [](PrinterChannel& p) { p.endPrintout(); }, true},
    };
    // Answers a few waits later than asked, or after 60 s of virtual time (far past the limit).
    constexpr int kSlowButInTime = 5;
    constexpr int kNever = 3000;
    for (const auto& c : cases) {
        for (const int answerAfter : {kSlowButInTime, kNever}) {
            SCOPED_TRACE(::testing::Message() << c.name << ", answering after " << answerAfter << " waits");
            FakePrinterPort port;
            testing::ChannelRig rig(port);
            c.before(rig.printer);
            // Taken after the preparation, so that the later comparison covers just the operation
            // that got no answer.
            const std::string before = port.bytes();
            port.answerAfter(answerAfter);
            const auto start = rig.clock.now();
            const int error = testing::errorNumberOf([&] {
                c.statement(rig.printer);
                // Completes the printout for the cases whose statement only prints. When the
                // statement itself times out, its error skips this call, so a single abandon is
                // expected.
                rig.printer.endPrintout();
            });
            const auto waited = rig.clock.now() - start;
            if (answerAfter == kSlowButInTime) {
                EXPECT_EQ(error, 0);
                EXPECT_EQ(port.abandons(), 0);
                // Each case splits the work differently between preparation and statement, but all
                // of them add up to the same printed line.
                EXPECT_EQ(port.printouts().back(), "ab\r\n");
                EXPECT_LT(waited, PrinterChannel::answerLimit);
                continue;
            }
            EXPECT_EQ(error, ErrorNumber::DeviceTimeout);
            EXPECT_EQ(port.abandons(), 1);
            // The operation given up on took nothing.
            EXPECT_EQ(port.bytes(), before);
            // Giving up on the open leaves the channel closed; giving up on a byte or on the end
            // of the printout leaves it open.
            EXPECT_EQ(rig.printer.isOpen(), c.stillOpen);
            EXPECT_GE(waited, PrinterChannel::answerLimit);
            // The upper bound shows that the limit ended the wait, not the answer, which would
            // come only after 60 s.
            EXPECT_LT(waited, PrinterChannel::answerLimit + std::chrono::milliseconds(100));
        }
    }
}

// The channel waits through the Console, which also takes in keys. Those keys must not be lost or
// reordered by the wait: they come back in the order typed, then an empty string shows that none
// is left.
TEST(PrinterChannelWaiting, KeysTypedWhileThePrinterIsSilentStayQueued) {
    FakePrinterPort port;
    testing::ChannelRig rig(port);
    port.answerAfter(3000);
    rig.keys.type("ab", std::chrono::seconds(1));
    EXPECT_EQ(testing::errorNumberOf([&] { rig.printer.printLine("x"); }), ErrorNumber::DeviceTimeout);
    EXPECT_EQ(rig.console.pollKey(), "a");
    EXPECT_EQ(rig.console.pollKey(), "b");
    EXPECT_EQ(rig.console.pollKey(), "");
}

// A keyboard whose wait reports, after a while, that the program is asked to end.
class EndingKeyboard : public Keyboard {
public:
    // endAt is a reading of the clock, not a span counted from construction. The clock is held by
    // reference and has to outlive the keyboard.
    EndingKeyboard(VirtualClock& clock, std::chrono::nanoseconds endAt) : clock_(clock), endAt_(endAt) {}
    std::optional<KeyPress> nextKey(std::optional<std::chrono::nanoseconds> timeout) override {
        // No key ever comes, so the whole timeout passes on the clock; this is what moves time on
        // toward endAt. A wait without a timeout counts as one hour.
        clock_.sleepFor(timeout.value_or(std::chrono::hours(1)));
        // Checked after the sleep, so the wait that reaches endAt is the one that throws.
        if (clock_.now() >= endAt_) {
            throw TerminationRequested{SIGTERM};
        }
        return std::nullopt;
    }

private:
    VirtualClock& clock_;
    std::chrono::nanoseconds endAt_;
};

// The request is thrown inside the keyboard's wait and must pass through the Console and the
// channel to the caller, with the channel abandoning the pending operation on the way.
TEST(PrinterChannelWaiting, ARequestToEndTheProgramEndsTheWaitAndLetsThePrinterGo) {
    VirtualClock clock;
    ScriptedDisplay display(clock);
    EndingKeyboard keyboard(clock, std::chrono::seconds(1));
    Console console(display, keyboard, clock);
    FakePrinterPort port;
    PrinterChannel printer(port, console);
    // Puts the printer's answer far beyond the first second, so the request to end is what stops
    // the wait.
    port.answerAfter(3000);
    EXPECT_THROW(printer.printLine("x"), TerminationRequested);
    // The wait ends within 100 ms of the request and does not run on to the channel's own limit.
    EXPECT_LT(clock.now(), std::chrono::seconds(1) + std::chrono::milliseconds(100));
    EXPECT_EQ(port.abandons(), 1);
}

}  // namespace
}  // namespace figgleberry
