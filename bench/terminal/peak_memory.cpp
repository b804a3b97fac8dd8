// Resident memory of the game over a short session: greeting, name, menu, a redrawn menu, the
// credits on the way out; at the menu, and at its peak, which comes while the opening's tunes have
// the sound module loaded. Most resident pages are the files of shared libraries, so the
// game's own part (its anonymous memory: heap, stacks, written data) is printed beside them.
// Private pages would not do: a library page counts as private while no other process maps it.
#include <sys/resource.h>

#include <cstdio>

#include "pty_session.h"

int main(int argc, char** argv) {
    using namespace std::chrono_literals;
    figgleberry::bench::PtySession game(figgleberry::bench::gameBinary(argc, argv), 80, 25);
    if (!game.reachMainMenu("Peggy")) {
        std::puts("peak resident memory: the menu did not appear");
        return 0;
    }
    game.type("b\r");
    game.readUntilQuiet(300ms);
    const long peakToMenu = game.peakResidentKilobytes();
    const long atMenu = game.memoryKilobytes("Rss");
    const long proportional = game.memoryKilobytes("Pss");
    const long own = game.memoryKilobytes("Anonymous");
    const long files = atMenu - own;
    const int status = game.leave();
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    std::printf(
        "resident memory: %.2f MB at the main menu (target < 10 MB); peak %.2f MB on the way there, %.2f MB over "
        "the whole run (exit status %d)\n",
        static_cast<double>(atMenu) / 1024.0, static_cast<double>(peakToMenu) / 1024.0,
        static_cast<double>(children.ru_maxrss) / 1024.0, status);
    std::printf(
        "  of it at the main menu: %.2f MB the game's own (anonymous), %.2f MB pages of files (the program and "
        "its libraries); %.2f MB proportional share (PSS)\n",
        static_cast<double>(own) / 1024.0, static_cast<double>(files) / 1024.0,
        static_cast<double>(proportional) / 1024.0);
}
