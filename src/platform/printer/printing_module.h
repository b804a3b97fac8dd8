#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/printer_port.h"
#include "platform/system/shared_module.h"

namespace figgleberry {

// The print scheduler's port, taken from the printing module the first time a printout opens
// the printer: libcups and the TLS and Kerberos libraries it pulls in are mapped only by a
// session that prints. A module that is missing, or that cannot be loaded because a library it
// needs is missing, leaves the printer unavailable, as a machine without a print system does.
class PrintingModulePort : public PrinterPort {
public:
    // `module` is the module's full path, found by the caller from where the game is installed.
    explicit PrintingModulePort(std::filesystem::path module);

    PrinterStatus open() override;
    PrinterStatus write(std::uint8_t byte) override;
    PrinterStatus endPrintout() override;
    void close() override;
    PrinterStatus answer(std::chrono::nanoseconds longest) override;
    void abandon() override;

    // Why the module could not be loaded, or else why the scheduler's port failed.
    std::string failureReason() const override;

private:
    bool load();

    std::filesystem::path modulePath_;
    // Never unloaded: the port's code, and any thread it left waiting, live in the module.
    std::optional<SharedModule> module_;
    std::unique_ptr<PrinterPort> port_;
    std::string loadFailure_;
};

}  // namespace figgleberry
