/*
 * Plays a printer in memory, at once or after a set number of answers. open(), write() and
 * endPrintout() wrap their work in a closure for reply(), which runs it directly or holds it until
 * answer() has been asked often enough. Taken bytes collect in one string, and printoutStart_
 * marks where the current printout begins in it.
 */
#include "platform/scripted/fake_printer_port.h"

#include <utility>

namespace figgleberry {

FakePrinterPort::FakePrinterPort(bool keepBytes) : keepBytes_(keepBytes) {}

PrinterStatus FakePrinterPort::open() {
    return reply([this] {
        if (openStatus_ != PrinterStatus::Ready) {
            return openStatus_;
        }
        open_ = true;
        ++opens_;
        return PrinterStatus::Ready;
    });
}

PrinterStatus FakePrinterPort::write(std::uint8_t byte) {
    return reply([this, byte] {
        // The number advances whether or not the byte is taken, and an empty failingByte_ equals
        // no number. After failAtByte(2, ...) on a new port, bytes 0 and 1 are taken and the third
        // is refused.
        if (failingByte_ == offered_++) {
            failingByte_.reset();
            // A failed printout is abandoned; what it had taken stays in bytes().
            printoutStart_ = bytes_.size();
            return failure_;
        }
        ++byteCount_;
        if (keepBytes_) {
            bytes_.push_back(static_cast<char>(byte));
        }
        return PrinterStatus::Ready;
    });
}

PrinterStatus FakePrinterPort::endPrintout() {
    return reply([this] {
        // A printout with no kept bytes adds no entry, so printouts() stays empty when bytes are
        // only counted.
        if (printoutStart_ < bytes_.size()) {
            printouts_.push_back(bytes_.substr(printoutStart_));
            printoutStart_ = bytes_.size();
        }
        return PrinterStatus::Ready;
    });
}

void FakePrinterPort::close() {
    open_ = false;
}

PrinterStatus FakePrinterPort::answer(std::chrono::nanoseconds) {
    ++answersAsked_;
    // With a delay of 3, two calls report Busy and the third runs the operation.
    if (--answersLeft_ > 0) {
        return PrinterStatus::Busy;
    }
    return std::exchange(held_, {})();
}

void FakePrinterPort::abandon() {
    ++abandons_;
    held_ = {};
}

void FakePrinterPort::failAtByte(std::uint64_t byteNumber, PrinterStatus status) {
    failingByte_ = byteNumber;
    failure_ = status;
}

// An operation is carried out when the printer answers, so that one given up on never happened.
PrinterStatus FakePrinterPort::reply(std::function<PrinterStatus()> operation) {
    if (answerDelay_ == 0) {
        return operation();
    }
    held_ = std::move(operation);
    answersLeft_ = answerDelay_;
    return PrinterStatus::Busy;
}

}  // namespace figgleberry
