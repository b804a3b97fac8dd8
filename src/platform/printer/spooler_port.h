#pragma once

#include <string>

#include "platform/printer_port.h"

struct _http_s;

namespace figgleberry {

// A print queue of the CUPS scheduler, chosen as `lp` chooses it: LPDEST, then PRINTER, then
// the user's or the server's default destination. Each printout is one text job that CUPS lays
// out for the printer, streamed as a single Print-Job request from its first byte: the queue's
// state is read before the request starts, and a request broken off part-way leaves no job
// behind, so nothing comes out later by surprise. A printout counts as printed once the
// scheduler has accepted all of it; nobody waits for the paper.
class SpoolerPort : public PrinterPort {
public:
    SpoolerPort() = default;
    ~SpoolerPort() override;
    SpoolerPort(const SpoolerPort&) = delete;
    SpoolerPort& operator=(const SpoolerPort&) = delete;

    PrinterStatus open() override;
    PrinterStatus write(std::uint8_t byte) override;
    PrinterStatus endPrintout() override;
    void close() override;

    // The queue that open() found; empty before.
    const std::string& destination() const { return destination_; }

private:
    PrinterStatus startJob();
    PrinterStatus sendPending();
    PrinterStatus abandonJob(PrinterStatus reason);

    std::string destination_;
    // The connection that carries the printout's request while a printout runs; null between.
    _http_s* job_ = nullptr;
    std::string pending_;
};

}  // namespace figgleberry
