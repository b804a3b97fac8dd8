// The printer tests' own scheduler for the end-to-end scripts: `private_scheduler QUEUE` starts
// it with a keeping queue of that name, writes shell assignments for the script (CUPS_SERVER,
// FB_SCHEDULER_PID, FB_JOBS, FB_SPOOL) to standard output, and runs until its standard input
// closes. Exits 77 where no scheduler can run here.
#include <cstdio>
#include <iostream>
#include <string>

#include "printer/cups_scheduler.h"

int main(int argc, char** argv) {
    using figgleberry::testing::CupsScheduler;
    if (argc != 2) {
        std::cerr << "usage: private_scheduler QUEUE\n";
        return 2;
    }
    if (const std::string why = CupsScheduler::unavailableReason(); !why.empty()) {
        std::cerr << why << '\n';
        return 77;
    }
    try {
        CupsScheduler& scheduler = CupsScheduler::shared();
        scheduler.addKeepingQueue(argv[1]);
        std::cout << "CUPS_SERVER='" << (scheduler.folder() / "cups.sock").string() << "'\n"
                  << "FB_SCHEDULER_PID=" << scheduler.pid() << '\n'
                  << "FB_JOBS='" << (scheduler.folder() / "jobs").string() << "'\n"
                  << "FB_SPOOL='" << (scheduler.folder() / "spool").string() << "'\n"
                  << std::flush;
        for (int c = std::getchar(); c != EOF; c = std::getchar()) {
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
