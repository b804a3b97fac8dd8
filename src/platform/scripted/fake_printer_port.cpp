#include "platform/scripted/fake_printer_port.h"

namespace figgleberry {

FakePrinterPort::FakePrinterPort(bool keepBytes) : keepBytes_(keepBytes) {}

PrinterStatus FakePrinterPort::open() {
    if (openStatus_ != PrinterStatus::Ready) {
        return openStatus_;
    }
    open_ = true;
    ++opens_;
    return PrinterStatus::Ready;
}

PrinterStatus FakePrinterPort::write(std::uint8_t byte) {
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
}

PrinterStatus FakePrinterPort::endPrintout() {
    if (printoutStart_ < bytes_.size()) {
        printouts_.push_back(bytes_.substr(printoutStart_));
        printoutStart_ = bytes_.size();
    }
    return PrinterStatus::Ready;
}

void FakePrinterPort::close() {
    endPrintout();
    open_ = false;
}

void FakePrinterPort::failAtByte(std::uint64_t byteNumber, PrinterStatus status) {
    failingByte_ = byteNumber;
    failure_ = status;
}

}  // namespace figgleberry
