// Bytes the game sends to the terminal for one letter typed into the name field: the letter
// itself and the field's cursor moving on, nothing else. Beside it, what redrawing the whole screen
// would cost instead, as a resize makes the game do.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "pty_session.h"

int main(int argc, char** argv) {
    using namespace std::chrono_literals;
    figgleberry::bench::PtySession game(figgleberry::bench::gameBinary(argc, argv), 80, 25);
    if (!game.reachNamePrompt()) {
        std::puts("bytes per typed letter: the greeting did not appear");
        return 0;
    }
    std::vector<std::size_t> counts;
    for (const char letter : std::string_view("abcdefghij")) {  // the field holds ten
        game.type(std::string_view(&letter, 1));
        counts.push_back(game.readUntilQuiet(100ms));
    }
    const auto [fewest, most] = std::minmax_element(counts.begin(), counts.end());
    std::vector<std::size_t> sorted = counts;
    std::sort(sorted.begin(), sorted.end());
    std::printf(
        "bytes sent for one typed letter in the name field: median %zu, fewest %zu, most %zu over %zu letters "
        "(target < 64)\n",
        sorted[sorted.size() / 2], *fewest, *most, counts.size());
    game.resize(82, 25);
    std::printf("bytes for the whole screen drawn again (after a resize): %zu\n", game.readUntilQuiet(300ms));
    game.leave();
}
