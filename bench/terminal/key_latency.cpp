// Time from a key's byte written to the terminal until the game has drawn the typed letter in
// the name field, over many letters (each taken back with Backspace before the next).
#include <algorithm>
#include <cstdio>
#include <vector>

#include "pty_session.h"

int main(int argc, char** argv) {
    using namespace std::chrono_literals;
    figgleberry::bench::PtySession game(figgleberry::bench::gameBinary(argc, argv), 80, 25);
    if (!game.reachNamePrompt()) {
        std::puts("key-to-screen latency: the greeting did not appear");
        return 0;
    }
    std::vector<double> milliseconds;
    for (int round = 0; round < 300; ++round) {
        const auto written = std::chrono::steady_clock::now();
        game.type("x");
        const auto drawn = game.readUntil("x", 1s);
        if (!drawn) {
            std::puts("key-to-screen latency: a letter was not drawn within 1 s");
            return 0;
        }
        milliseconds.push_back(std::chrono::duration<double, std::milli>(*drawn - written).count());
        game.readUntilQuiet(5ms);
        game.type("\x7f");
        game.readUntil("_", 1s);
        game.readUntilQuiet(5ms);
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    const auto at = [&](double fraction) {
        return milliseconds[static_cast<std::size_t>(fraction * static_cast<double>(milliseconds.size() - 1))];
    };
    std::printf(
        "key-to-screen latency over %zu letters: median %.3f ms, 90th percentile %.3f ms, max %.3f ms "
        "(target median < 2 ms)\n",
        milliseconds.size(), at(0.5), at(0.9), milliseconds.back());
    game.leave();
}
