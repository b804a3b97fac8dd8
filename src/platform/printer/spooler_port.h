#pragma once

#include <string>

#include "platform/printer/scheduler_worker.h"
#include "platform/printer_port.h"

namespace figgleberry {

// A print queue of the CUPS scheduler, chosen as `lp` chooses it: LPDEST, then PRINTER, then
// the user's or the server's default destination. Each printout is one text job that CUPS lays
// out for the printer, streamed as a single Print-Job request from its first byte: the queue's
// state is read before the request starts. The job is held until the scheduler has accepted
// all of it and then released, so a request broken off part-way never prints, even where the
// scheduler makes a job of the part it received; the next printout cancels such leftovers. A printout counts as printed
// once the scheduler has accepted all of it; nobody waits for the paper. A port that goes away with a printout not
// ended breaks its request off.
//
// Every exchange with the scheduler runs on the port's worker: finding the destination at
// open(), starting the job at the printout's first byte, handing over each line, and the
// scheduler's acceptance at endPrintout(). Each of those reports Busy, and answer() its end.
class SpoolerPort : public PrinterPort {
public:
    SpoolerPort() = default;
    SpoolerPort(const SpoolerPort&) = delete;
    SpoolerPort& operator=(const SpoolerPort&) = delete;

    PrinterStatus open() override;
    PrinterStatus write(std::uint8_t byte) override;
    PrinterStatus endPrintout() override;
    void close() override;
    PrinterStatus answer(std::chrono::nanoseconds longest) override;
    void abandon() override;
    std::string failureReason() const override { return failureReason_; }

    // The queue that open() found; empty before.
    const std::string& destination() const { return destination_; }

private:
    // What the exchange that runs is for, so that its end can be taken into account.
    enum class Step { None, FindingDestination, StartingJob, SendingLine, FinishingJob };

    PrinterStatus begin(Step step, SchedulerWorker::Exchange exchange);

    SchedulerWorker worker_;
    Step step_ = Step::None;
    std::string destination_;
    bool jobRunning_ = false;
    // The current line, handed over at its end.
    std::string pending_;
    std::string failureReason_;
};

}  // namespace figgleberry
