// CPU used by the game while it waits at the main menu for 20 s with nobody typing.
#include <cstdio>
#include <thread>

#include "pty_session.h"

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
}
