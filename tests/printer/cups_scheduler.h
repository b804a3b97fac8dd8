#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>

namespace figgleberry::testing {

// A CUPS scheduler of the test's own: its configuration, spool, logs and socket live in a
// temporary folder, and CUPS_SERVER points this process at its socket, so no printer of the
// machine is seen or touched. It runs in a mount namespace of its own, where the PDF queue's
// configuration is the test's. Needs root (the PDF backend runs only as root).
class CupsScheduler {
public:
    // Why this machine cannot run one (not root, no cupsd), or empty when it can.
    static std::string unavailableReason();

    // The one scheduler of this test process, started on first use. libcups keeps the server
    // it first talked to, so a process has one socket for its whole life.
    static CupsScheduler& shared();

    ~CupsScheduler();
    CupsScheduler(const CupsScheduler&) = delete;
    CupsScheduler& operator=(const CupsScheduler&) = delete;

    void start();
    void stop();
    // Stops the scheduler as SIGSTOP does, with its connections open and nothing answered;
    // resume() lets it go on.
    void suspend() const;
    void resume() const;
    // How the scheduler's process stands, as /proc tells it ("S (sleeping)", "T (stopped)", ...),
    // or "gone": for the message of a test that finds the scheduler other than it left it.
    std::string processState() const;

    // Runs a CUPS command line (lpadmin, cupsdisable, ...) against this scheduler; throws on error.
    void run(const std::string& command) const;

    // Deletes the default destination, if there is one, so that nothing names a queue.
    void forgetDefault();

    // Queues whose device keeps each job's bytes; `paperless` reports an empty tray and stops.
    void addKeepingQueue(const std::string& name);
    void addPaperlessQueue(const std::string& name);
    // A queue of the PDF printer driver with the given page size (A4, Letter).
    void addPdfQueue(const std::string& name, const std::string& pageSize);

    // The bytes of the next job a keeping queue finished, waiting up to `patience`; empty when none came.
    std::string nextKeptJob(std::chrono::seconds patience = std::chrono::seconds(30));
    // The options ("lpi=7", ...) the job nextKeptJob last returned was sent with.
    std::set<std::string> keptJobOptions() const;
    // The path of the next PDF that `queue` wrote, once its job has completed; empty when none came.
    std::filesystem::path nextPdf(const std::string& queue, std::chrono::seconds patience = std::chrono::seconds(60));
    // Waits until no job is pending or processing on `queue`.
    bool waitUntilIdle(const std::string& queue, std::chrono::seconds patience = std::chrono::seconds(30)) const;

    const std::filesystem::path& folder() const { return folder_; }
    int pid() const { return pid_; }

private:
    CupsScheduler();
    void writeConfiguration() const;

    std::filesystem::path folder_;
    int pid_ = -1;
    std::set<std::filesystem::path> seenJobs_;
    std::filesystem::path lastKeptJob_;
    std::set<std::filesystem::path> seenPdfs_;
};

// A test that prints through the process's own scheduler, choosing its queue through LPDEST:
// skipped where no scheduler can run, and with no destination named when it starts.
class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override;

    CupsScheduler* scheduler = nullptr;
};

// What a command line (pdfinfo, pdftotext, ...) prints on standard output.
std::string commandOutput(const std::string& command);

}  // namespace figgleberry::testing
