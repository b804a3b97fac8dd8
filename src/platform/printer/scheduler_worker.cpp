#include "platform/printer/scheduler_worker.h"

#include <cups/cups.h>
#include <sys/socket.h>

#include <thread>

namespace figgleberry {
namespace {

// libcups's way of trying a connection until its cancel flag is raised, with no time limit of
// its own: how long a scheduler may take to answer is for the game to judge, and with a limit here
// as well, which of the two ran out first would decide between "not responding" and "no print
// system" for the same silent scheduler.
constexpr int kConnectUntilCancelled = -1;
// How often a libcups wait looks whether the exchange has been abandoned.
constexpr double kAbandonCheckSeconds = 0.1;
// How long the port's end waits for the thread to leave before leaving it to itself.
constexpr auto kLeaveGrace = std::chrono::milliseconds(500);

int keepWaiting(http_t*, void* line) {
    return static_cast<SchedulerLine*>(line)->abandoned() ? 0 : 1;
}

}  // namespace

bool SchedulerLine::abandoned() {
    return std::atomic_ref<int>(abandoned_).load() != 0;
}

void SchedulerLine::markAbandoned(bool isAbandoned) {
    std::atomic_ref<int>(abandoned_).store(isAbandoned ? 1 : 0);
}

http_t* SchedulerLine::connect() {
    http_t* connection = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                      kConnectUntilCancelled, &abandoned_);
    if (connection != nullptr) {
        httpSetTimeout(connection, kAbandonCheckSeconds, keepWaiting, this);
    }
    return connection;
}

void SchedulerLine::dropJob() {
    if (job != nullptr) {
        httpClose(job);
        job = nullptr;
    }
}

struct SchedulerWorker::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    // Counts the exchanges started; a result counts only for the latest one.
    unsigned long started = 0;
    std::optional<std::pair<unsigned long, Exchange>> next;
    std::optional<std::pair<unsigned long, ExchangeResult>> finished;
    unsigned long running = 0;
    bool dropJob = false;
    bool leaving = false;
    bool left = false;
    SchedulerLine line;
};

SchedulerWorker::SchedulerWorker() : shared_(std::make_shared<Shared>()) {
    std::thread(run, shared_).detach();
}

SchedulerWorker::~SchedulerWorker() {
    std::unique_lock lock(shared_->mutex);
    shared_->leaving = true;
    shared_->next.reset();
    shared_->line.markAbandoned(true);
    shared_->changed.notify_all();
    // Normally the thread is out at once; one held where libcups does not look at the mark (a
    // server name being looked up, or the search libcups makes on a connection of its own after
    // a lookup fails) is left to end by itself, with what it shares kept alive by its own reference.
    shared_->changed.wait_for(lock, kLeaveGrace, [&] { return shared_->left; });
}

void SchedulerWorker::start(Exchange exchange) {
    std::lock_guard lock(shared_->mutex);
    shared_->next.emplace(++shared_->started, std::move(exchange));
    shared_->changed.notify_all();
}

std::optional<ExchangeResult> SchedulerWorker::result(std::chrono::nanoseconds longest) {
    std::unique_lock lock(shared_->mutex);
    const auto isMine = [&] { return shared_->finished && shared_->finished->first == shared_->started; };
    if (!shared_->changed.wait_for(lock, longest, isMine)) {
        return std::nullopt;
    }
    ExchangeResult result = std::move(shared_->finished->second);
    shared_->finished.reset();
    return result;
}

void SchedulerWorker::abandon() {
    std::lock_guard lock(shared_->mutex);
    if (shared_->next && shared_->next->first == shared_->started) {
        shared_->next.reset();
        shared_->dropJob = true;
    } else if (shared_->running == shared_->started) {
        shared_->line.markAbandoned(true);
    }
    // Whatever comes back from it now belongs to nobody.
    ++shared_->started;
    shared_->changed.notify_all();
}

void SchedulerWorker::dropJob() {
    std::lock_guard lock(shared_->mutex);
    shared_->dropJob = true;
    shared_->changed.notify_all();
}

void SchedulerWorker::run(const std::shared_ptr<Shared>& shared) {
    std::unique_lock lock(shared->mutex);
    while (true) {
        shared->changed.wait(lock, [&] { return shared->leaving || shared->next || shared->dropJob; });
        if (shared->dropJob || shared->leaving) {
            shared->dropJob = false;
            shared->line.dropJob();
        }
        if (shared->leaving) {
            break;
        }
        if (!shared->next) {
            continue;
        }
        auto [number, exchange] = std::move(*shared->next);
        shared->next.reset();
        shared->running = number;
        shared->line.markAbandoned(false);
        lock.unlock();
        ExchangeResult result = exchange(shared->line);
        lock.lock();
        shared->running = 0;
        if (shared->line.abandoned()) {
            shared->line.dropJob();
        } else {
            shared->finished.emplace(number, std::move(result));
        }
        shared->changed.notify_all();
    }
    shared->left = true;
    shared->changed.notify_all();
}

}  // namespace figgleberry
