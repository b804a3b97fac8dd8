/*
 * Runs the game as a child process on a pseudo-terminal, types into it, collects what it draws and
 * samples its CPU time and memory from /proc. Both waiting reads go through readSome, which
 * appends to recent_, and both clear recent_ first, so output consumed by one call is not seen by
 * the next. Once leave has reaped the child, pid_ is -1 and the /proc readings no longer reach the
 * game, so they have to be taken earlier.
 */
#include "pty_session.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace figgleberry::bench {
namespace {

using Clock = std::chrono::steady_clock;

std::filesystem::path makeFolder() {
    // mkdtemp replaces the X's in place, so the pattern has to be a writable string, which then
    // holds the folder's real name.
    std::string pattern = (std::filesystem::temp_directory_path() / "figgleberry-bench.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    return pattern;
}

}  // namespace

PtySession::PtySession(const std::string& binary, int columns, int rows, const char* terminalType)
    : folder_(makeFolder()) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) {
        throw std::runtime_error("forkpty failed");
    }
    if (pid_ == 0) {
        // The child is a copy of the benchmark, so it leaves with _exit, which neither flushes the
        // copied stdio buffers nor runs exit handlers.
        if (chdir(folder_.c_str()) != 0) _exit(127);
        setenv("TERM", terminalType, 1);
        // The figures are those of a UTF-8 terminal, whatever the locale the benchmark runs in.
        setenv("LC_ALL", "C.UTF-8", 1);
        // The path is resolved after the chdir and without a PATH search, so a relative one is
        // looked up in the temporary folder.
        execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
}

PtySession::~PtySession() {
    // waitpid gives 0 only while the child still runs. The pid_ > 0 test matters after leave: with
    // -1, kill would signal every process it may. The child is ended before its folder is removed.
    if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    close(master_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void PtySession::type(std::string_view bytes) {
    if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        throw std::runtime_error("cannot type into the terminal");
    }
}

void PtySession::resize(int columns, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    // Setting the size on the master makes the kernel send SIGWINCH to the terminal's foreground
    // process group.
    ioctl(master_, TIOCSWINSZ, &size);
}

// Returns 0 for a timeout, an error and the end of the output alike; callers cannot tell them
// apart.
std::size_t PtySession::readSome(std::chrono::milliseconds timeout) {
    pollfd watched{master_, POLLIN, 0};
    if (poll(&watched, 1, static_cast<int>(timeout.count())) <= 0) {
        return 0;
    }
    char bytes[4096];
    const ssize_t count = read(master_, bytes, sizeof bytes);
    if (count <= 0) {
        return 0;
    }
    recent_.append(bytes, static_cast<std::size_t>(count));
    return static_cast<std::size_t>(count);
}

std::optional<Clock::time_point> PtySession::readUntil(std::string_view text, std::chrono::milliseconds timeout) {
    recent_.clear();
    const auto deadline = Clock::now() + timeout;
    // The search covers all the output gathered so far, so text split across two reads is still
    // found.
    while (recent_.find(text) == std::string::npos) {
        // Rounded down to whole milliseconds: with 0.6 ms left this is 0 and counts as a timeout.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return std::nullopt;
        }
        readSome(left);
    }
    return Clock::now();
}

std::size_t PtySession::readUntilQuiet(std::chrono::milliseconds quiet) {
    recent_.clear();
    std::size_t total = 0;
    // The quiet time starts afresh after each read. With `quiet` at 100 ms and output at 0, 80 and
    // 160 ms, the call returns at about 260 ms.
    while (const std::size_t count = readSome(quiet)) {
        total += count;
    }
    return total;
}

bool PtySession::reachNamePrompt() {
    using namespace std::chrono_literals;
    if (!readUntil("first", 10s)) return false;
    readUntilQuiet(300ms);
    return true;
}

bool PtySession::reachMainMenu(std::string_view name) {
    using namespace std::chrono_literals;
    if (!reachNamePrompt()) return false;
    type(name);
    type("\r");
    // The second wording is looked for only after the first has timed out, in the output those 5 s
    // gathered.
    return readUntil("like to do", 5s).has_value() || recent_.find("want to do") != std::string::npos;
}

int PtySession::leave() {
    using namespace std::chrono_literals;
    type("\x1b");
    for (int attempt = 0; attempt < 50; ++attempt) {
        // Reading on also keeps the terminal's buffer from filling up, which would block the game
        // in a write and keep it from exiting.
        readUntilQuiet(100ms);
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // Tells the destructor that the child is already reaped. If the attempts run out, pid_
            // stays set and the destructor kills the game.
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        type("\r");  // a key for the screen shown on the way out
    }
    return -1;
}

std::chrono::nanoseconds PtySession::cpuTime() const {
    // schedstat counts nanoseconds, where stat counts whole clock ticks of 10 ms.
    std::ifstream schedstat("/proc/" + std::to_string(pid_) + "/schedstat");
    long long running = 0;
    if (schedstat >> running) {
        return std::chrono::nanoseconds(running);
    }
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The command name in parentheses may itself hold spaces or brackets, so fields are counted
    // from after the last ')'. That is field 3; 14 and 15 are user and system time.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long long ticks = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14 || index == 15) ticks += std::stoll(field);
    }
    // At 100 ticks a second, 25 ticks become 250,000,000 ns.
    return std::chrono::nanoseconds(ticks * 1'000'000'000LL / sysconf(_SC_CLK_TCK));
}

long PtySession::peakResidentKilobytes() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

long PtySession::memoryKilobytes(std::string_view field) const {
    std::ifstream rollup("/proc/" + std::to_string(pid_) + "/smaps_rollup");
    // The colon keeps "Pss" from matching longer names such as "Pss_Anon".
    const std::string prefix = std::string(field) + ":";
    std::string line;
    while (std::getline(rollup, line)) {
        if (line.rfind(prefix, 0) == 0) {
            return std::stol(line.substr(prefix.size()));
        }
    }
    return -1;
}

std::string gameBinary(int argc, char** argv) {
    return argc > 1 ? argv[1] : FIGGLEBERRY_BIN;
}

}  // namespace figgleberry::bench
