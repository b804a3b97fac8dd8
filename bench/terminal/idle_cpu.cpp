// CPU used by the game while it waits at the main menu for 20 s with nobody typing, beside what a
// loop that polls the keyboard without waiting would use.
#include <poll.h>
#include <sys/resource.h>

#include <cstdio>
#include <thread>

#include "pty_session.h"

namespace {

// The simplest alternative to blocking: ask the keyboard again and again whether a key came.
double pollingLoopPercent(std::chrono::seconds duration) {
    const auto cpu = [] {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        const long micros = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1'000'000L + usage.ru_utime.tv_usec +
                            usage.ru_stime.tv_usec;
        return static_cast<double>(micros);
    };
    const double before = cpu();
    const auto start = std::chrono::steady_clock::now();
    pollfd input{0, POLLIN, 0};
    while (std::chrono::steady_clock::now() - start < duration) {
        poll(&input, 1, 0);
    }
    const double elapsed = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    return 100.0 * (cpu() - before) / elapsed;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace std::chrono_literals;
    figgleberry::bench::PtySession game(figgleberry::bench::gameBinary(argc, argv), 80, 25);
    if (!game.reachMainMenu("Ida")) {
        std::puts("idle CPU at the main menu: the menu did not appear");
        return 0;
    }
    game.readUntilQuiet(500ms);
    const auto before = game.cpuTime();
    const auto start = std::chrono::steady_clock::now();
    game.readUntilQuiet(20s);  // nothing comes: the game only waits
    const auto used = game.cpuTime() - before;
    const auto elapsed = std::chrono::steady_clock::now() - start;
    std::printf(
        "idle CPU at the main menu: %.4f %% of one core (%.3f ms of CPU in %.1f s, %.1f ms before it since "
        "start-up; target < 0.5 %%)\n",
        100.0 * static_cast<double>(used.count()) / static_cast<double>(elapsed.count()),
        static_cast<double>(used.count()) / 1e6, std::chrono::duration<double>(elapsed).count(),
        static_cast<double>(before.count()) / 1e6);
    game.leave();
    std::printf("a loop polling the keyboard without waiting, for comparison: %.1f %% of one core\n",
                pollingLoopPercent(std::chrono::seconds(2)));
}
