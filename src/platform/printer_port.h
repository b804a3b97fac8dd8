#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace figgleberry {

// What a printer reports; the printer channel turns each condition into its error number.
enum class PrinterStatus {
    Ready,
    NotResponding,  // switched off, off line, not answering: 24
    Fault,          // 25
    OutOfPaper,     // 27
    Unavailable,    // there is no printer to open, or it refuses the bytes: 68
    Failed,         // any other failure: 57
    Busy,           // no answer yet: the operation goes on, and answer() tells how it ended
};

// Porting seam for the line printer. A backend opens the printer the player has, takes the
// channel's bytes one at a time exactly as given (line ends are already 13, 10), and reports a
// condition instead of Ready at the first byte it cannot take; bytes taken before it count as
// printed. endPrintout() marks the end of one printout (a spooler hands over its job there).
//
// A printer that answers over a connection (a print scheduler) may report Busy from open(),
// write() and endPrintout(): the operation runs on without the program, which asks answer()
// until it reports how the operation ended, or gives up with abandon() after as long as it
// waits for any printer. A port that always answers at once never reports Busy.
class PrinterPort {
public:
    virtual ~PrinterPort() = default;
    virtual PrinterStatus open() = 0;
    virtual PrinterStatus write(std::uint8_t byte) = 0;
    virtual PrinterStatus endPrintout() = 0;
    // Lets go of the printer at once; a printout not ended is thrown away.
    virtual void close() = 0;

    // How the operation that reported Busy ended, waiting at most `longest` for it; Busy while
    // it still runs. A port that never reports Busy is never asked.
    virtual PrinterStatus answer(std::chrono::nanoseconds /*longest*/) { return PrinterStatus::Ready; }
    // Gives up on the operation that reported Busy, as if it had failed as NotResponding: its
    // byte was not taken, and a printout it belonged to is thrown away.
    virtual void abandon() {}

    // What was wrong when the printer last failed, in words for whoever runs the game and how it
    // is mended, as lp says it ("permission denied on /dev/lp0"); empty when there is nothing to add.
    virtual std::string failureReason() const { return {}; }
};

}  // namespace figgleberry
