// Prints the missed-problems list of user files of growing length to the fake printer, each in
// a fresh process, and shows time, lines per second and peak memory: the time should grow with
// the length and the memory stay flat.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/scripted/fake_printer_port.h"
#include "platform/scripted/scripted_display.h"
#include "platform/scripted/scripted_keyboard.h"
#include "platform/scripted/scripted_tone_player.h"
#include "platform/scripted/virtual_clock.h"
#include "program/program.h"
#include "records/error_handler.h"
#include "records/print_menu.h"

namespace {

using namespace figgleberry;
namespace fs = std::filesystem;

void writeUserFile(const fs::path& path, long lines) {
    std::ofstream file(path, std::ios::binary);
    for (long line = 0; line < lines; ++line) {
        file << ' ' << line % 10 << " + " << (line / 10) % 10 << " =\r\n";
    }
}

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Runs in a child of its own, so that its peak memory is its own.
void measure(const fs::path& folder, long lines) {
    writeUserFile(folder / "Bench.DAT", lines);
    VirtualClock clock({1996, 3, 5, 10, 0, 0, 0});
    ScriptedKeyboard keys{clock};
    ScriptedDisplay display{clock};
    ScriptedTonePlayer tones{clock};
    FakePrinterPort printer(/*keepBytes=*/false);
    Program program(Devices{display, keys, clock, folder, printer, tones});
    installErrorHandler(program);
    program.state.userFileName = "Bench.DAT";
    const long before = peakKilobytes();
    const auto start = std::chrono::steady_clock::now();
    printMissedProblems(program);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%9ld lines  %8.3f s  %6.2f million lines/s  %8llu bytes printed  peak %6ld KiB (%ld KiB before)\n",
                lines, took.count(), static_cast<double>(lines) / took.count() / 1e6,
                static_cast<unsigned long long>(printer.byteCount()), peakKilobytes(), before);
}

}  // namespace

int main() {
    std::string pattern = (fs::temp_directory_path() / "figgleberry-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path folder = pattern;
    std::printf("missed-problems printout to the fake printer port\n");
    std::fflush(stdout);
    for (const long lines : {10'000L, 100'000L, 1'000'000L, 1'000'001L}) {
        const pid_t child = fork();
        if (child == 0) {
            measure(folder, lines);
            std::fflush(stdout);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
    }
    fs::remove_all(folder);
    return 0;
}
