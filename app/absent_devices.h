#pragma once

#include "platform/printer_port.h"

namespace figgleberry {

// A stand-in for the printer backend while the game has none to offer: printing finds no printer.
class NoPrinter : public PrinterPort {
public:
    PrinterStatus open() override { return PrinterStatus::Unavailable; }
    PrinterStatus write(std::uint8_t) override { return PrinterStatus::Unavailable; }
    PrinterStatus endPrintout() override { return PrinterStatus::Ready; }
    void close() override {}
};

}  // namespace figgleberry
