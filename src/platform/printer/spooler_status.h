#pragma once

#include <string_view>

#include "platform/printer_port.h"

namespace figgleberry {

// What a print queue's advertised state means for the next printout. `printerState` is the
// IPP printer-state (3 idle, 4 processing, 5 stopped) and `reasons` the comma-separated
// printer-state-reasons. Paper comes first, then a printer that cannot be reached, then a
// fault, then a queue that takes no jobs, so that the child sees the most useful notice.
PrinterStatus destinationStatus(int printerState, std::string_view reasons, bool acceptingJobs);

// What a refusal by the scheduler means: the queue gone or the request forbidden is 68, a
// request the scheduler could not understand is 57, and every failure of the scheduler
// itself (not answering, shutting down, not accepting jobs) is 24.
PrinterStatus schedulerRefusalStatus(int ippStatus);

}  // namespace figgleberry
