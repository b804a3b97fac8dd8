#include "platform/printer/printing_module.h"

#include <dlfcn.h>

#include <utility>

#include "platform/printer/printing_module_entry.h"

namespace figgleberry {

PrintingModulePort::PrintingModulePort(std::filesystem::path module) : module_(std::move(module)) {}

PrinterStatus PrintingModulePort::open() {
    return load() ? port_->open() : PrinterStatus::Unavailable;
}

PrinterStatus PrintingModulePort::write(std::uint8_t byte) {
    return port_ ? port_->write(byte) : PrinterStatus::Unavailable;
}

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

bool PrintingModulePort::load() {
    if (port_) {
        return true;
    }
    // Never unloaded: the port's code, and any thread it left waiting, live in the module.
    void* module = dlopen(module_.c_str(), RTLD_NOW | RTLD_LOCAL);
    void* entry = module != nullptr ? dlsym(module, kSpoolerPortEntry) : nullptr;
    if (entry == nullptr) {
        const char* why = dlerror();
        loadFailure_ = "printing needs its module " + module_.string() +
                       ", which cannot be loaded: " + (why != nullptr ? why : "no reason given");
        return false;
    }
    loadFailure_.clear();
    port_.reset(reinterpret_cast<decltype(&figgleberry_new_spooler_port)>(entry)());
    return true;
}

}  // namespace figgleberry
