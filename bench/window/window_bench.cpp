// Starts the game in its window on a private virtual X display and measures, from outside the
// game as a child would meet it:
//  - the time from just before the game is started (its fork) to its window being mapped, and to
//    the window's first pixels that are not black (the first frame drawn), both polled;
//  - the time from a key event reaching the X server to the window's pixels showing the change;
//  - the CPU the game and the X server use, and how often their threads wake (context switches),
//    while the game waits at the main menu.
// Prints figures; never fails on them.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/glyphs/cp437_font.h"
#include "platform/glyphs/frame_renderer.h"

namespace {

using figgleberry::Cell;

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

[[noreturn]] void die(const std::string& why) {
    std::fprintf(stderr, "bench_window: %s\n", why.c_str());
    std::exit(1);
}

// Xvfb picks a free display number itself and writes it to the pipe.
pid_t startXvfb(std::string& displayName) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) die("pipe");
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeEnds[0]);
        const std::string fd = std::to_string(pipeEnds[1]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    char number[32] = {};
    const auto got = read(pipeEnds[0], number, sizeof number - 1);
    close(pipeEnds[0]);
    if (got <= 0) die("Xvfb did not start (is the xvfb package installed?)");
    displayName = ":" + std::string(number, static_cast<std::size_t>(got));
    displayName.erase(displayName.find_last_not_of("\n ") + 1);
    return pid;
}

pid_t startGame(const std::string& displayName, const std::filesystem::path& folder) {
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", displayName.c_str(), 1);
        if (chdir(folder.c_str()) != 0) _exit(126);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        execl(FIGGLEBERRY_BINARY, FIGGLEBERRY_BINARY, "--window", static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// A window listed by XQueryTree may be gone by the time it is asked for its name.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

Window findWindow(Display* display, const char* title) {
    XSetErrorHandler(ignoreXError);
    const auto giveUp = Clock::now() + 15s;
    while (Clock::now() < giveUp) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
        Window found = 0;
        for (unsigned i = 0; i < count && found == 0; ++i) {
            char* name = nullptr;
            XWindowAttributes attributes{};
            if (XFetchName(display, children[i], &name) && name != nullptr) {
                if (std::string(name) == title && XGetWindowAttributes(display, children[i], &attributes) &&
                    attributes.map_state == IsViewable) {
                    found = children[i];
                }
                XFree(name);
            }
        }
        if (children != nullptr) XFree(children);
        if (found != 0) return found;
        std::this_thread::sleep_for(2ms);
    }
    die("the game's window did not appear");
}

// The pixels of one 40-column cell (1-based row and column) of a window at zoom 1.
std::vector<unsigned long> cellPixels(Display* display, Window window, int row, int column) {
    constexpr int kCell = 16;
    XImage* image =
        XGetImage(display, window, (column - 1) * kCell, (row - 1) * kCell, kCell, kCell, AllPlanes, ZPixmap);
    if (image == nullptr) die("XGetImage failed");
    std::vector<unsigned long> pixels;
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
    }
    XDestroyImage(image);
    return pixels;
}

// What a steady cell looks like, drawn by the window's own renderer.
std::vector<unsigned long> expectedPixels(const figgleberry::Cp437Font& font, Cell cell) {
    figgleberry::ScreenBuffer screen;
    screen.width = 40;
    screen.at(1, 1) = cell;
    figgleberry::Frame frame;
    figgleberry::renderScreen(screen, font, figgleberry::BlinkPhase::Shown, frame);
    std::vector<unsigned long> pixels;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) pixels.push_back(frame.at(x, y) & 0xFFFFFF);
    }
    return pixels;
}

// Polls the whole window, without a pause, until some pixel is not black: the first frame drawn.
bool waitForDrawing(Display* display, Window window, std::chrono::nanoseconds limit) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes)) return false;
    const auto giveUp = Clock::now() + limit;
    while (Clock::now() < giveUp) {
        XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        if (image == nullptr) return false;
        bool drawn = false;
        for (int y = 0; y < attributes.height && !drawn; y += 4) {
            for (int x = 0; x < attributes.width && !drawn; x += 4) drawn = (XGetPixel(image, x, y) & 0xFFFFFF) != 0;
        }
        XDestroyImage(image);
        if (drawn) return true;
    }
    return false;
}

// Polls the cell until it shows (or, with `shows` false, stops showing) `picture`; busy on purpose,
// so that the moment of the change is seen to within one round trip to the X server.
bool waitForCell(Display* display, Window window, int row, int column, const std::vector<unsigned long>& picture,
                 bool shows, std::chrono::nanoseconds limit) {
    const auto giveUp = Clock::now() + limit;
    while (Clock::now() < giveUp) {
        if ((cellPixels(display, window, row, column) == picture) == shows) return true;
    }
    return false;
}

void press(Display* display, KeySym key) {
    const KeyCode code = XKeysymToKeycode(display, key);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
}

// User and system time of a process, or of one of its threads given as "pid/task/tid".
double cpuSeconds(const std::string& which) {
    std::ifstream stat("/proc/" + which + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long user = 0;
    unsigned long long system = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14) user = std::stoull(field);
        if (index == 15) {
            system = std::stoull(field);
            break;
        }
    }
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Context switches of all the threads of a process so far: each is the thread going to sleep or
// being put aside, so their rate is how often the process wakes.
long long contextSwitches(pid_t pid) {
    long long total = 0;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code ignored;
    for (const auto& task : std::filesystem::directory_iterator(tasks, ignored)) {
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("voluntary_ctxt_switches:") || line.starts_with("nonvoluntary_ctxt_switches:")) {
                total += std::stoll(line.substr(line.find(':') + 1));
            }
        }
    }
    return total;
}

double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[index];
}

}  // namespace

int main(int argc, char** argv) {
    const int keys = argc > 1 ? std::atoi(argv[1]) : 100;
    const int idleSeconds = argc > 2 ? std::atoi(argv[2]) : 20;
    const auto font = figgleberry::loadUnifont(figgleberry::unifontSearchPath());
    const auto folder = std::filesystem::temp_directory_path() / ("figgleberry-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);

    std::string displayName;
    const pid_t xvfb = startXvfb(displayName);
    Display* display = nullptr;
    for (int attempt = 0; attempt < 100 && display == nullptr; ++attempt) {
        display = XOpenDisplay(displayName.c_str());
        if (display == nullptr) std::this_thread::sleep_for(50ms);
    }
    if (display == nullptr) die("cannot open " + displayName);
    const auto started = Clock::now();
    const pid_t game = startGame(displayName, folder);
    const Window window = findWindow(display, "Figgleberry");
    const auto mapped = Clock::now();
    const bool drawn = waitForDrawing(display, window, 10s);
    const auto firstFrame = Clock::now();
    const auto sinceStart = [&](Clock::time_point moment) {
        return std::chrono::duration<double, std::milli>(moment - started).count();
    };
    XSetInputFocus(display, window, RevertToParent, CurrentTime);

    // The greeting's question starts at row 15, column 4; its name field at column 29, where a
    // typed letter shows white on green (the field's blinking cursor moves on to column 30) and
    // Backspace takes it away again.
    constexpr int kFieldRow = 15;
    constexpr int kFieldColumn = 29;
    if (!waitForCell(display, window, kFieldRow, 4, expectedPixels(font, Cell{'W', 0x2F}), true, 30s)) {
        die("the greeting did not appear");
    }
    std::this_thread::sleep_for(500ms);

    const auto letter = expectedPixels(font, Cell{'a', 0x2F});
    std::vector<double> latencies;
    int missed = 0;
    for (int i = 0; i < keys; ++i) {
        const bool typing = i % 2 == 0;
        const auto start = Clock::now();
        press(display, typing ? XK_a : XK_BackSpace);
        if (waitForCell(display, window, kFieldRow, kFieldColumn, letter, typing, 1s)) {
            latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        } else {
            ++missed;
        }
        std::this_thread::sleep_for(30ms);
    }

    for (const KeySym key : {XK_J, XK_e, XK_n, XK_n, XK_y, XK_Return}) {
        press(display, key);
        std::this_thread::sleep_for(30ms);
    }
    if (!waitForCell(display, window, 4, 4, expectedPixels(font, Cell{'A', 0x2E}), true, 10s)) {
        die("the main menu did not appear");
    }
    std::this_thread::sleep_for(1s);
    const std::string gameProcess = std::to_string(game);
    const std::string gameMainThread = gameProcess + "/task/" + gameProcess;
    const double gameBefore = cpuSeconds(gameProcess);
    const double mainThreadBefore = cpuSeconds(gameMainThread);
    const double serverBefore = cpuSeconds(std::to_string(xvfb));
    const long long gameSwitchesBefore = contextSwitches(game);
    const long long serverSwitchesBefore = contextSwitches(xvfb);
    const auto idleStart = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
    const double elapsed = std::chrono::duration<double>(Clock::now() - idleStart).count();
    const double gameCpu = 100.0 * (cpuSeconds(gameProcess) - gameBefore) / elapsed;
    const double mainThreadCpu = 100.0 * (cpuSeconds(gameMainThread) - mainThreadBefore) / elapsed;
    const double serverCpu = 100.0 * (cpuSeconds(std::to_string(xvfb)) - serverBefore) / elapsed;
    const double gameWakeups = static_cast<double>(contextSwitches(game) - gameSwitchesBefore) / elapsed;
    const double serverWakeups = static_cast<double>(contextSwitches(xvfb) - serverSwitchesBefore) / elapsed;

    std::printf("window: mapped %.0f ms after the game was started", sinceStart(mapped));
    if (drawn) {
        std::printf(", its first frame drawn %.0f ms after", sinceStart(firstFrame));
    } else {
        std::printf(", and nothing drawn in it within 10 s");
    }
    std::printf("\n");

    std::printf("window: key event to changed frame, %zu keys (letter and Backspace in the name field)",
                latencies.size());
    if (missed > 0) std::printf(", %d without a change within 1 s", missed);
    std::printf("\n");
    if (!latencies.empty()) {
        std::printf("  median %.2f ms, 95th percentile %.2f ms, max %.2f ms (one 60 Hz frame: 16.67 ms)\n",
                    percentile(latencies, 0.5), percentile(latencies, 0.95),
                    *std::max_element(latencies.begin(), latencies.end()));
    }
    std::printf(
        "window: idle at the main menu for %.1f s: game %.2f %% of a core (its main thread, which draws, %.2f %%), "
        "X server %.2f %%; wakeups: game %.1f/s, X server %.1f/s\n",
        elapsed, gameCpu, mainThreadCpu, serverCpu, gameWakeups, serverWakeups);

    kill(game, SIGTERM);
    waitpid(game, nullptr, 0);
    XCloseDisplay(display);
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    std::filesystem::remove_all(folder);
    return 0;
}
