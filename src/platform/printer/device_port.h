#pragma once

#include <sys/types.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "platform/printer_port.h"

namespace figgleberry {

// A printer attached to this machine as a character device (/dev/usb/lp0, /dev/lp0): the bytes
// go to it unchanged, and the port's status lines are read before every printed line, so that
// a printer without paper or off line is reported before the line is lost in its buffer. A
// terminal somebody types at (a console, a pseudo-terminal, the game's own) is no printer: it is
// refused, where printing would write over a screen.
class DevicePort : public PrinterPort {
public:
    // `namedBy` is the variable that named the device, for the reason a failure gives.
    DevicePort(std::filesystem::path device, std::string namedBy);
    ~DevicePort() override;
    DevicePort(const DevicePort&) = delete;
    DevicePort& operator=(const DevicePort&) = delete;

    PrinterStatus open() override;
    PrinterStatus write(std::uint8_t byte) override;
    PrinterStatus endPrintout() override { return PrinterStatus::Ready; }
    void close() override;
    std::string failureReason() const override { return failureReason_; }

private:
    PrinterStatus refuse(std::string reason);

    std::filesystem::path device_;
    std::string namedBy_;
    std::string failureReason_;
    int descriptor_ = -1;
    bool atLineStart_ = true;
};

// The parallel-port status byte (LPGETSTATUS) as a condition.
PrinterStatus lineStatus(int statusByte);
// A refused write's errno as a condition.
PrinterStatus writeFailureStatus(int errorCode);
// Whether the character device `device` is a terminal people type at rather than a printer's
// line: the controlling terminal, a console, a virtual console or a pseudo-terminal. A serial
// line (/dev/ttyS0, /dev/ttyUSB0) may carry a printer. `own` are the devices of the game's own
// terminal.
bool isInteractiveTerminal(dev_t device, std::initializer_list<dev_t> own);

}  // namespace figgleberry
