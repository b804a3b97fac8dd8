#include "console/printer_channel.h"

#include "console/device_error.h"
#include "console/number_text.h"

namespace figgleberry {
namespace {

constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kBackspace = 8;

void raiseUnlessReady(PrinterStatus status, const char* where) {
    switch (status) {
        case PrinterStatus::Ready: return;
        case PrinterStatus::NotResponding: throw DeviceError(ErrorNumber::DeviceTimeout, where);
        case PrinterStatus::Fault: throw DeviceError(ErrorNumber::DeviceFault, where);
        case PrinterStatus::OutOfPaper: throw DeviceError(ErrorNumber::OutOfPaper, where);
        case PrinterStatus::Unavailable: throw DeviceError(ErrorNumber::DeviceUnavailable, where);
        case PrinterStatus::Failed: break;
    }
    throw DeviceError(ErrorNumber::DeviceIoError, where);
}

}  // namespace

PrinterChannel::PrinterChannel(PrinterPort& port) : port_(port) {}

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
        raiseUnlessReady(port_.endPrintout(), "PrinterChannel::endPrintout");
    }
}

void PrinterChannel::close() {
    if (printerOpen_) {
        port_.close();
        printerOpen_ = false;
    }
}

void PrinterChannel::openIfClosed(const char* where) {
    if (printerOpen_) {
        return;
    }
    raiseUnlessReady(port_.open(), where);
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
    raiseUnlessReady(port_.write(byte), where);
}

}  // namespace figgleberry
