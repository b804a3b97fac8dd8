/*
 * Hands the caller a new SpoolerPort to own, seen only as a PrinterPort.
 */
#include "platform/printer/printing_module_entry.h"
#include "platform/printer/spooler_port.h"

[[gnu::visibility("default")]] figgleberry::PrinterPort* figgleberry_new_spooler_port() {
    return new figgleberry::SpoolerPort;
}
