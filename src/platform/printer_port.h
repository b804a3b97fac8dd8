#pragma once

#include <cstdint>

namespace figgleberry {

// What a printer reports; the printer channel turns each condition into its error number.
enum class PrinterStatus {
    Ready,
    NotResponding,  // switched off, off line, not answering: 24
    Fault,          // 25
    OutOfPaper,     // 27
    Unavailable,    // there is no printer to open, or it refuses the bytes: 68
    Failed,         // any other failure: 57
};

// Porting seam for the line printer. A backend opens the printer the player has, takes the
// channel's bytes one at a time exactly as given (line ends are already 13, 10), and reports a
// condition instead of Ready at the first byte it cannot take; bytes taken before it count as
// printed. endPrintout() marks the end of one printout (a spooler hands over its job there).
class PrinterPort {
public:
    virtual ~PrinterPort() = default;
    virtual PrinterStatus open() = 0;
    virtual PrinterStatus write(std::uint8_t byte) = 0;
    virtual PrinterStatus endPrintout() = 0;
    // Lets go of the printer; a printout still running is ended first, as endPrintout() would.
    virtual void close() = 0;
};

}  // namespace figgleberry
