/*
 * Gathers bytes in printout_ until endPrintout() converts them and hands them to the page in one
 * call.
 */
#include "platform/web/browser_printer.h"

#include "platform/web/page_bridge.h"
#include "platform/web/printout_text.h"

namespace figgleberry {

PrinterStatus BrowserPrinter::open() {
    return PrinterStatus::Ready;
}

PrinterStatus BrowserPrinter::write(std::uint8_t byte) {
    printout_.push_back(byte);
    return PrinterStatus::Ready;
}

PrinterStatus BrowserPrinter::endPrintout() {
    // With no bytes written, nothing goes to the page.
    if (!printout_.empty()) {
        figgleberry_print(printoutText(printout_).c_str());
        printout_.clear();
    }
    return PrinterStatus::Ready;
}

// Drops bytes that endPrintout() has not sent.
void BrowserPrinter::close() {
    printout_.clear();
}

}  // namespace figgleberry
