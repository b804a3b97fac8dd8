// Logs missed problems (open for appending, one line, close with fsync) into user files of 10,
// 10,000 and 1,000,000 lines and prints the time per problem. Appending reads only the last 128
// bytes, so the figures should not grow with the file.
//
//   bench_log_missed_problem [FOLDER [REPETITIONS]]
//
// FOLDER (default: the current directory) should be on the disk the game will use: on a memory
// file system fsync costs nothing.
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/scripted/fake_printer_port.h"
#include "platform/scripted/scripted_display.h"
#include "platform/scripted/scripted_keyboard.h"
#include "platform/scripted/scripted_tone_player.h"
#include "platform/scripted/virtual_clock.h"
#include "program/program.h"
#include "records/user_file.h"

namespace {

using namespace figgleberry;
using WallClock = std::chrono::steady_clock;

struct Figures {
    double median;
    double p90;
    double mean;
};

// Takes the values by copy, so sorting leaves the caller's order alone. Both ranks are plain
// indexes into the sorted values: with 200 of them the median is element 100, the upper of the two
// middle ones, and p90 is element 180. An empty vector would be read out of range; main's minimum
// of ten repetitions rules that out.
Figures figuresOf(std::vector<double> micros) {
    std::sort(micros.begin(), micros.end());
    double sum = 0;
    for (const double value : micros) {
        sum += value;
    }
    return {micros[micros.size() / 2], micros[micros.size() * 9 / 10], sum / static_cast<double>(micros.size())};
}

// Binary mode keeps the carriage return and line feed as written. A line is 10 bytes, so 1,000,000
// lines make 10,000,000 bytes. The stream closes on return, before the first problem is logged.
void writeUserFile(const std::filesystem::path& path, long lines) {
    std::ofstream out(path, std::ios::binary);
    const std::string line = " 7 + 5 =\r\n";
    for (long index = 0; index < lines; ++index) {
        out << line;
    }
}

const char* fileSystemName(const std::filesystem::path& folder) {
    struct statfs info {};
    if (statfs(folder.c_str(), &info) != 0) {
        return "unknown";
    }
    // The cast makes the comparison unsigned: 0x9123683E does not fit a signed 32-bit number.
    switch (static_cast<unsigned long>(info.f_type)) {
        case 0x01021994UL: return "tmpfs (fsync costs nothing here)";
        case 0xEF53UL: return "ext2/3/4";
        case 0x58465342UL: return "xfs";
        case 0x9123683EUL: return "btrfs";
        case 0x794C7630UL: return "overlayfs";
        default: return "other";
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path base = argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::current_path();
    // atoi gives 0 for text that is not a number, so such an argument, like any value below 10,
    // runs 10 repetitions.
    const int repetitions = argc > 2 ? std::max(10, std::atoi(argv[2])) : 200;
    std::string pattern = (base / "figgleberry-bench-XXXXXX").string();
    // mkdtemp writes the name it chose over the six X's in the string itself, so the folder is
    // read from pattern only afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("cannot make a folder for the user files");
        return 1;
    }
    const std::filesystem::path folder = pattern;

    VirtualClock clock;
    ScriptedKeyboard keys(clock);
    ScriptedDisplay display(clock);
    FakePrinterPort printer;
    ScriptedTonePlayer tones(clock);
    Program program(Devices{display, keys, clock, folder, printer, tones});

    std::printf("logMissedProblem: open for appending, one line, close with fsync\n");
    std::printf("folder %s on %s, %d problems per file\n", folder.c_str(), fileSystemName(folder), repetitions);
    std::printf("%12s %12s %14s %14s %14s\n", "lines", "bytes", "median us", "p90 us", "mean us");
    std::vector<double> medians;
    for (const long lines : {10L, 10'000L, 1'000'000L}) {
        const std::string name = "L" + std::to_string(lines) + ".DAT";
        writeUserFile(folder / name, lines);
        program.state.userFileName = name;
        // A few to warm the caches, then the measured ones.
        for (int warm = 0; warm < 5; ++warm) {
            logMissedProblem(program, Operation::Division, 56, 7);
        }
        std::vector<double> micros;
        for (int repetition = 0; repetition < repetitions; ++repetition) {
            const auto start = WallClock::now();
            logMissedProblem(program, Operation::Division, 56, 7);
            // The clock is read before push_back runs, so a growing vector adds nothing to the
            // figure.
            micros.push_back(std::chrono::duration<double, std::micro>(WallClock::now() - start).count());
        }
        const Figures figures = figuresOf(micros);
        medians.push_back(figures.median);
        // The size is taken after logging, so the bytes include the 5 warming lines and the
        // measured ones, while the lines column shows the length at the start.
        std::printf("%12ld %12ju %14.1f %14.1f %14.1f\n", lines,
                    static_cast<std::uintmax_t>(std::filesystem::file_size(folder / name)), figures.median, figures.p90,
                    figures.mean);
    }
    // The loop's order puts the 10-line file in front and the 1,000,000-line file at the back; a
    // ratio near 1 means the time did not grow.
    std::printf("median at 1,000,000 lines / median at 10 lines: %.2f\n", medians.back() / medians.front());
    std::filesystem::remove_all(folder);
    return 0;
}
