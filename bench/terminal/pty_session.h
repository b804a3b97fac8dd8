#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace figgleberry::bench {

// The game running in a pseudo-terminal of its own, as a terminal emulator would run it: the
// benchmark types into it and reads exactly the bytes the game sends to the screen.
class PtySession {
public:
    // Starts `binary` in a fresh temporary folder, in a terminal of the given size and type.
    PtySession(const std::string& binary, int columns, int rows, const char* terminalType = "xterm-256color");
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    void type(std::string_view bytes);
    // Gives the terminal a new size, as a terminal window being resized does.
    void resize(int columns, int rows);
    // Reads until `text` has appeared in the output since the call began (or `timeout` passes).
    // Returns when it was read, or nothing on a timeout.
    std::optional<std::chrono::steady_clock::time_point> readUntil(std::string_view text,
                                                                   std::chrono::milliseconds timeout);
    // Reads until nothing more has come for `quiet`; returns how many bytes came.
    std::size_t readUntilQuiet(std::chrono::milliseconds quiet);
    // Everything read since the last readUntil() or readUntilQuiet() began.
    const std::string& recent() const { return recent_; }

    // Waits for the name prompt and for the opening animation to settle after it; false if it
    // did not come.
    bool reachNamePrompt();
    // Greets with `name` and waits for the main menu; false if it did not come.
    bool reachMainMenu(std::string_view name);
    // Leaves with Esc (and a key for any screen on the way out) and waits for the process to
    // end. Returns its exit status, or -1.
    int leave();

    pid_t pid() const { return pid_; }
    // CPU time the game has used so far (user and system).
    std::chrono::nanoseconds cpuTime() const;
    // The peak resident memory of the running game, in kilobytes (VmHWM).
    long peakResidentKilobytes() const;
    // One field of /proc/PID/smaps_rollup in kilobytes ("Pss", "Private_Dirty", ...), or -1.
    long memoryKilobytes(std::string_view field) const;

private:
    std::size_t readSome(std::chrono::milliseconds timeout);

    int master_ = -1;
    pid_t pid_ = -1;
    std::filesystem::path folder_;
    std::string recent_;
};

// The binary built beside the benchmarks, or the program's first argument.
std::string gameBinary(int argc, char** argv);

}  // namespace figgleberry::bench
