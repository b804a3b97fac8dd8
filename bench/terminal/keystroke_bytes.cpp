// Bytes the game sends to the terminal for one key in the name field, each counted from the key
// written to the terminal until the game has sent nothing for 100 ms: a letter (the letter and the
// field's cursor moving on), the tenth letter, which fills the field and leaves no cursor to move,
// a Backspace, and a letter typed after a Backspace. Beside them, what redrawing the whole screen
// would cost instead, as a resize makes the game do.
#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "pty_session.h"

namespace {

struct Counts {
    std::vector<std::size_t> values;

    void print(const char* what) const {
        std::vector<std::size_t> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        std::printf("  %s: median %zu, fewest %zu, most %zu over %zu keys\n", what, sorted[sorted.size() / 2],
                    sorted.front(), sorted.back(), sorted.size());
    }
};

}  // namespace

int main(int argc, char** argv) {
    using namespace std::chrono_literals;
    figgleberry::bench::PtySession game(figgleberry::bench::gameBinary(argc, argv), 80, 25);
    if (!game.reachNamePrompt()) {
        std::puts("bytes per key in the name field: the greeting did not appear");
        return 0;
    }
    const auto send = [&](std::string_view key) {
        game.type(key);
        return game.readUntilQuiet(100ms);
    };
    constexpr std::string_view kBackspace = "\x7f";
    Counts letters;
    Counts backspaces;
    Counts lettersAfterBackspace;
    // Each round leaves one more letter in the field: a letter, then a Backspace and a letter again.
    for (const char letter : std::string_view("abcdefghi")) {
        letters.values.push_back(send(std::string_view(&letter, 1)));
        backspaces.values.push_back(send(kBackspace));
        lettersAfterBackspace.values.push_back(send(std::string_view(&letter, 1)));
    }
    const std::size_t filling = send("j");  // the field holds ten
    std::printf("bytes sent for one key in the name field (target < 64 for a letter):\n");
    letters.print("a letter, the cursor moving on");
    lettersAfterBackspace.print("a letter after a Backspace");
    backspaces.print("a Backspace");
    std::printf("  the tenth letter, which fills the field (no cursor after it): %zu\n", filling);
    game.resize(82, 25);
    std::printf("bytes for the whole screen drawn again (after a resize): %zu\n", game.readUntilQuiet(300ms));
    game.leave();
}
