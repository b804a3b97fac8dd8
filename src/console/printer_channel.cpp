#include "console/printer_channel.h"

#include <algorithm>

#include "console/device_error.h"
#include "console/number_text.h"

namespace figgleberry {
namespace {

constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kBackspace = 8;
// While a printer has not answered, the program looks at the keyboard this often.
constexpr std::chrono::nanoseconds kAnswerSlice = std::chrono::milliseconds(20);
// While a printer takes the lines as fast as they come, the program looks at the keyboard this
// often: a request to end it is taken well within half a second.
constexpr std::chrono::nanoseconds kLookInterval = std::chrono::milliseconds(50);

void raiseUnlessReady(PrinterStatus status, const char* where) {
    switch (status) {
        case PrinterStatus::Ready: return;
        case PrinterStatus::NotResponding: throw DeviceError(ErrorNumber::DeviceTimeout, where);
        case PrinterStatus::Fault: throw DeviceError(ErrorNumber::DeviceFault, where);
        case PrinterStatus::OutOfPaper: throw DeviceError(ErrorNumber::OutOfPaper, where);
        case PrinterStatus::Unavailable: throw DeviceError(ErrorNumber::DeviceUnavailable, where);
        case PrinterStatus::Failed:
        case PrinterStatus::Busy: break;
    }
    throw DeviceError(ErrorNumber::DeviceIoError, where);
}

}  // namespace

PrinterChannel::PrinterChannel(PrinterPort& port, Console& console) : port_(port), console_(console) {}

void PrinterChannel::print(std::string_view text) {
    printItem(text, false, "PrinterChannel::print");
}
void PrinterChannel::printLine(std::string_view text) {
    printItem(text, true, "PrinterChannel::printLine");
}
void PrinterChannel::printNumber(std::int16_t number) {
    printItem(numberText(number), false, "PrinterChannel::printNumber");
}
void PrinterChannel::printNumberLine(std::int16_t number) {
    printItem(numberText(number), true, "PrinterChannel::printNumberLine");
}

void PrinterChannel::tab(int column) {
    constexpr const char* where = "PrinterChannel::tab";
    openIfClosed(where);
    const int target = (column < 1 ? 0 : column - 1) % printerWidth;
    if (headColumn_ > target) {
        lineEnd(where);
    }
    while (headColumn_ < target) {
        send(' ', where);
    }
}

void PrinterChannel::endPrintout() {
    if (printerOpen_) {
        raiseUnlessReady(answerOf(port_.endPrintout()), "PrinterChannel::endPrintout");
    }
}

void PrinterChannel::close() {
    if (printerOpen_) {
        // A printout still running goes out first; a printer that fails it now cannot be helped.
        answerOf(port_.endPrintout());
        port_.close();
        printerOpen_ = false;
    }
}

void PrinterChannel::openIfClosed(const char* where) {
    if (printerOpen_) {
        return;
    }
    raiseUnlessReady(answerOf(port_.open()), where);
    printerOpen_ = true;
    headColumn_ = 0;
}

void PrinterChannel::printItem(std::string_view text, bool endLine, const char* where) {
    openIfClosed(where);
    if (headColumn_ > 0 && text.size() > static_cast<std::size_t>(printerWidth - headColumn_)) {
        lineEnd(where);
    }
    for (const char character : text) {
        send(static_cast<std::uint8_t>(character), where);
    }
    if (endLine) {
        lineEnd(where);
    }
}

void PrinterChannel::lineEnd(const char* where) {
    send(kCarriageReturn, where);
    lookAtKeyboard();
}

void PrinterChannel::lookAtKeyboard() {
    const auto now = console_.now();
    if (now < nextLook_) {
        return;
    }
    nextLook_ = now + kLookInterval;
    try {
        console_.pauseForDevice(std::chrono::nanoseconds::zero());
    } catch (...) {
        letGoAsItStands();
        throw;
    }
}

// The program is ending from inside a wait: the printout not ended is thrown away.
void PrinterChannel::letGoAsItStands() {
    port_.close();
    port_.abandon();
    printerOpen_ = false;
}

// One byte as the printer sees it: every carriage return is followed by a line feed, and the
// head reaching the line width ends the line at once.
void PrinterChannel::send(std::uint8_t byte, const char* where) {
    write(byte, where);
    if (byte >= 32) {
        ++headColumn_;
    } else if (byte == kCarriageReturn) {
        headColumn_ = 0;
        write(kLineFeed, where);
    } else if (byte == kBackspace && headColumn_ > 0) {
        --headColumn_;
    }
    if (headColumn_ == printerWidth) {
        lineEnd(where);
    }
}

void PrinterChannel::write(std::uint8_t byte, const char* where) {
    raiseUnlessReady(answerOf(port_.write(byte)), where);
}

PrinterStatus PrinterChannel::answerOf(PrinterStatus status) {
    const auto deadline = console_.now() + answerLimit;
    try {
        while (status == PrinterStatus::Busy) {
            status = port_.answer(kAnswerSlice);
            if (status != PrinterStatus::Busy) {
                break;
            }
            const auto left = deadline - console_.now();
            if (left <= std::chrono::nanoseconds::zero()) {
                port_.abandon();
                return PrinterStatus::NotResponding;
            }
            console_.pauseForDevice(std::min(kAnswerSlice, left));
        }
    } catch (...) {
        letGoAsItStands();
        throw;
    }
    return status;
}

}  // namespace figgleberry
