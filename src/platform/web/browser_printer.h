#pragma once

#include <cstdint>
#include <vector>

#include "platform/printer_port.h"

namespace figgleberry {

// The browser's printer: each printout becomes a page of monospaced text that the page hands to
// the browser's print dialog when it ends. The dialog is the browser's to answer, so the printer
// is always ready and never busy.
class BrowserPrinter : public PrinterPort {
public:
    PrinterStatus open() override;
    PrinterStatus write(std::uint8_t byte) override;
    PrinterStatus endPrintout() override;
    void close() override;

private:
    std::vector<std::uint8_t> printout_;
};

}  // namespace figgleberry
