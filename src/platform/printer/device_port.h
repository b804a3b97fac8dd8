#pragma once

#include <filesystem>

#include "platform/printer_port.h"

namespace figgleberry {

// A printer attached to this machine as a character device (/dev/usb/lp0, /dev/lp0): the bytes
// go to it unchanged, and the port's status lines are read before every printed line, so that
// a printer without paper or off line is reported before the line is lost in its buffer.
class DevicePort : public PrinterPort {
public:
    explicit DevicePort(std::filesystem::path device);
    ~DevicePort() override;
    DevicePort(const DevicePort&) = delete;
    DevicePort& operator=(const DevicePort&) = delete;

    PrinterStatus open() override;
    PrinterStatus write(std::uint8_t byte) override;
    PrinterStatus endPrintout() override { return PrinterStatus::Ready; }
    void close() override;

private:
    std::filesystem::path device_;
    int descriptor_ = -1;
    bool atLineStart_ = true;
};

// The parallel-port status byte (LPGETSTATUS) as a condition.
PrinterStatus lineStatus(int statusByte);
// A refused write's errno as a condition.
PrinterStatus writeFailureStatus(int errorCode);

}  // namespace figgleberry
