/*
 * Forwards each printer call to a port made by a shared module, which open() loads on first use.
 * Until a load succeeds there is no port, and writing reports Unavailable.
 */
#include "platform/printer/printing_module.h"

#include <utility>

#include "platform/printer/printing_module_entry.h"

namespace figgleberry {

PrintingModulePort::PrintingModulePort(std::filesystem::path module) : modulePath_(std::move(module)) {}

PrinterStatus PrintingModulePort::open() {
    return load() ? port_->open() : PrinterStatus::Unavailable;
}

PrinterStatus PrintingModulePort::write(std::uint8_t byte) {
    return port_ ? port_->write(byte) : PrinterStatus::Unavailable;
}

// Without a port no byte was accepted, so there is nothing to finish and this counts as success.
PrinterStatus PrintingModulePort::endPrintout() {
    return port_ ? port_->endPrintout() : PrinterStatus::Ready;
}

void PrintingModulePort::close() {
    if (port_) {
        port_->close();
    }
}

// Only a loaded port reports Busy, so only a loaded port is asked.
PrinterStatus PrintingModulePort::answer(std::chrono::nanoseconds longest) {
    return port_->answer(longest);
}

void PrintingModulePort::abandon() {
    port_->abandon();
}

std::string PrintingModulePort::failureReason() const {
    if (!loadFailure_.empty() || !port_) {
        return loadFailure_;
    }
    return port_->failureReason();
}

// A failed load leaves port_ empty, so the next open() tries again; after a success the same port
// is reused.
bool PrintingModulePort::load() {
    if (port_) {
        return true;
    }
    module_.emplace(modulePath_, kSpoolerPortEntry, SharedModule::OnRelease::KeepLoaded);
    if (!module_->loaded()) {
        loadFailure_ = "printing needs its module " + module_->failure();
        return false;
    }
    loadFailure_.clear();
    // The entry is looked up and called at once; port_ then owns the new object.
    port_.reset(module_->entry<decltype(figgleberry_new_spooler_port)>()());
    return true;
}

}  // namespace figgleberry
