#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/printer_port.h"

struct _http_s;

namespace figgleberry {

// What an exchange with the scheduler works with, on the worker's thread only (but for the
// abandoned mark, which the game's thread sets).
struct SchedulerLine {
    // The connection that carries a printout's request while one runs; null between printouts.
    _http_s* job = nullptr;

    // Set when the game has given up on the exchange that runs, or is going away: connect(), and
    // every wait of libcups on a connection it made, then end within a fraction of a second.
    bool abandoned();
    void markAbandoned(bool isAbandoned);

    // A connection to the scheduler whose waits end once the exchange is abandoned. It is tried
    // for as long as the game waits: null only when nothing takes connections where the
    // scheduler should be (no socket, nothing listening), or once the exchange is abandoned.
    _http_s* connect();
    // Breaks off the printout's request, if one runs: the scheduler makes a job only of a
    // request it has received whole.
    void dropJob();

private:
    // An int, as libcups takes it for giving up on a connection being made; this side touches it
    // only through std::atomic_ref, and libcups only reads it.
    alignas(std::atomic_ref<int>::required_alignment) int abandoned_ = 0;
};

// How an exchange ended: its status, the destination that finding one found, and what was
// wrong when it failed.
struct ExchangeResult {
    PrinterStatus status = PrinterStatus::Failed;
    std::string destination;
    std::string reason;
};

// The thread that talks to the print scheduler for one port, one exchange at a time. libcups
// blocks in every call, and a scheduler that stops answering (stopped, swapped out, on a
// vanished network) would hold the game with it; here the game hands an exchange over and
// waits for its result only as long as it chooses. An exchange the game abandons breaks off
// the printout it carried, and its late result is thrown away.
class SchedulerWorker {
public:
    using Exchange = std::function<ExchangeResult(SchedulerLine&)>;

    SchedulerWorker();
    // Abandons what runs; a thread still held inside libcups is left to end on its own.
    ~SchedulerWorker();
    SchedulerWorker(const SchedulerWorker&) = delete;
    SchedulerWorker& operator=(const SchedulerWorker&) = delete;

    // Hands over the next exchange; it runs once any exchange still running has ended.
    void start(Exchange exchange);
    // The started exchange's result, waiting at most `longest` for it; nothing while it runs.
    std::optional<ExchangeResult> result(std::chrono::nanoseconds longest);
    // Gives up on the started exchange: it never gives a result, and the printout's request it
    // may carry is broken off.
    void abandon();
    // Breaks off the printout's request, if one runs, before the next exchange.
    void dropJob();

private:
    struct Shared;
    static void run(const std::shared_ptr<Shared>& shared);

    std::shared_ptr<Shared> shared_;
};

}  // namespace figgleberry
