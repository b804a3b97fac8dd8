#define NCURSES_WIDECHAR 1
#include "platform/terminal/terminal_backend.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "console/cp437.h"
#include "platform/termination.h"

namespace figgleberry {
namespace {

constexpr int kNeededRows = 24;  // the game's row 25 may be cut off
constexpr int kNeededColumns = 40;
constexpr char kEnlargeRequest[] = "Please enlarge to 40 x 24";

std::chrono::nanoseconds steadyNow() {
    return std::chrono::steady_clock::now().time_since_epoch();
}

// Code page 437 glyphs need a UTF-8 locale. One that is unset or plain C is taken to mean only
// that nobody chose: today's terminals speak UTF-8.
void chooseUtf8Locale() {
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
}

std::string capability(const char* name) {
    char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) {
        return {};
    }
    return value;
}

// Escape sequences that put a crashed program's screen back, from the terminal's own entry.
std::string restoreSequence() {
    std::string bytes = capability("sgr0") + capability("cnorm") + capability("rmcup");
    return bytes.empty() ? std::string("\033[0m\033[?25h\033[?1049l") : bytes;
}

// Keys arrive as they are typed: no line editing, no echo, no carriage-return translation, and
// Ctrl-S and Ctrl-Q are keys rather than flow control. Ctrl-C and Ctrl-Z keep their signals.
void setInputModes() {
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    termios modes{};
    if (tcgetattr(STDIN_FILENO, &modes) == 0) {
        modes.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR);
        tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    }
    def_prog_mode();
}

int millisecondsUntil(std::optional<std::chrono::nanoseconds> deadline) {
    if (!deadline) {
        return -1;
    }
    const auto left = *deadline - steadyNow();
    if (left <= std::chrono::nanoseconds::zero()) {
        return 0;
    }
    // Round up so that poll() never wakes before the deadline and spins.
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

std::optional<std::chrono::nanoseconds> earlier(std::optional<std::chrono::nanoseconds> a,
                                                std::optional<std::chrono::nanoseconds> b) {
    if (!a) return b;
    if (!b) return a;
    return std::min(*a, *b);
}

}  // namespace

TerminalBackend::TerminalBackend() : signals_(STDIN_FILENO, STDOUT_FILENO) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        throw std::runtime_error("this game runs in a terminal: standard input and output must be one");
    }
    chooseUtf8Locale();
    // Handlers are in place before ncurses starts, so it installs none of its own.
    screen_ = newterm(nullptr, stdout, stdin);
    if (screen_ == nullptr) {
        const char* type = std::getenv("TERM");
        throw std::runtime_error(std::string("this system does not know the terminal type \"") +
                                 (type != nullptr ? type : "") + "\" (TERM)");
    }
    set_term(screen_);
    signals_.setRestoreSequence(restoreSequence());
    setInputModes();
    curs_set(0);
    leaveok(stdscr, TRUE);
    if (has_colors()) {
        start_color();
        // The margins around the game keep the terminal's own colours.
        use_default_colors();
        depth_ = colourDepthFor(COLORS);
    }
    erase();
    refresh();
}

TerminalBackend::~TerminalBackend() {
    curs_set(1);
    endwin();
    delscreen(screen_);
}

void TerminalBackend::present(const ScreenBuffer& screen) {
    wanted_ = screen;
    paint();
}

std::optional<KeyPress> TerminalBackend::nextKey(std::optional<std::chrono::nanoseconds> timeout) {
    const auto deadline = timeout ? std::optional(steadyNow() + *timeout) : std::nullopt;
    while (true) {
        takeSignals();
        if (auto key = decoder_.take()) {
            return key;
        }
        pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {signals_.pipe(), POLLIN, 0}};
        const int waitMs = millisecondsUntil(earlier(deadline, decoder_.deadline()));
        if (poll(watched, 2, waitMs) < 0 && errno != EINTR) {
            throw std::runtime_error(std::string("cannot wait for the keyboard: ") + std::strerror(errno));
        }
        if (watched[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            readInput();
        }
        decoder_.expire(steadyNow());
        if (auto key = decoder_.take()) {
            return key;
        }
        if (deadline && steadyNow() >= *deadline && !(watched[1].revents & POLLIN)) {
            return std::nullopt;
        }
    }
}

void TerminalBackend::readInput() {
    char bytes[256];
    const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
    if (count > 0) {
        decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(count)), steadyNow());
    } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
        // The terminal is gone: nobody is left to play.
        throw TerminationRequested{SIGHUP};
    }
}

void TerminalBackend::takeSignals() {
    for (const int signal : signals_.take()) {
        switch (signal) {
            case SIGTSTP: suspend(); break;
            case SIGWINCH: resize(); break;
            case SIGCONT:
                // Whoever had the terminal meanwhile may have changed its modes and contents.
                reset_prog_mode();
                resize();
                break;
            default: throw TerminationRequested{signal};
        }
    }
}

void TerminalBackend::suspend() {
    curs_set(1);
    endwin();
    signals_.stopProcess();
    reset_prog_mode();
    curs_set(0);
    resize();
}

void TerminalBackend::resize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        resizeterm(size.ws_row, size.ws_col);
    }
    clearok(curscr, TRUE);
    shownValid_ = false;
    showingRequest_ = false;
    paint();
}

void TerminalBackend::paint() {
    if (LINES < kNeededRows || COLS < kNeededColumns) {
        if (!showingRequest_) {
            erase();
            mvaddnstr(0, 0, kEnlargeRequest, COLS);
            refresh();
            showingRequest_ = true;
            shownValid_ = false;
        }
        return;
    }
    const int width = wanted_.width;
    if (!shownValid_ || showingRequest_ || shown_.width != width) {
        erase();
        shownValid_ = false;
        showingRequest_ = false;
    }
    const int top = LINES > kScreenRows ? (LINES - kScreenRows) / 2 : 0;
    const int left = COLS > width ? (COLS - width) / 2 : 0;
    const int visibleRows = std::min(kScreenRows, LINES);
    const int visibleColumns = std::min(width, COLS);
    for (int row = 1; row <= visibleRows; ++row) {
        for (int column = 1; column <= visibleColumns; ++column) {
            const Cell& cell = wanted_.at(row, column);
            if (!shownValid_ || shown_.at(row, column) != cell) {
                drawCell(row, column, cell, top, left);
            }
        }
    }
    shown_ = wanted_;
    shownValid_ = true;
    refresh();
}

void TerminalBackend::drawCell(int row, int column, const Cell& cell, int top, int left) {
    const CellLook& look = lookOf(cell.attribute);
    const wchar_t glyph[2] = {static_cast<wchar_t>(kCp437ToUnicode[cell.glyph]), L'\0'};
    cchar_t shown{};
    setcchar(&shown, glyph, look.attributes, look.pair, nullptr);
    mvadd_wch(top + row - 1, left + column - 1, &shown);
}

const TerminalBackend::CellLook& TerminalBackend::lookOf(std::uint8_t attribute) {
    auto& look = looks_[attribute];
    if (!look) {
        const TerminalStyle style = terminalStyleOf(attribute, depth_);
        CellLook made;
        made.attributes = (style.bold ? A_BOLD : 0) | (style.blink ? A_BLINK : 0) | (style.reverse ? A_REVERSE : 0);
        made.pair = style.foreground < 0 ? 0 : pairFor(style.foreground, style.background);
        look = made;
    }
    return *look;
}

short TerminalBackend::pairFor(short foreground, short background) {
    const int key = foreground * 256 + background;
    if (const auto found = pairs_.find(key); found != pairs_.end()) {
        return found->second;
    }
    const auto pair = static_cast<short>(pairs_.size() + 1);
    if (pair >= COLOR_PAIRS) {
        return 0;  // out of pairs: the terminal's own colours are better than none
    }
    init_pair(pair, foreground, background);
    pairs_.emplace(key, pair);
    return pair;
}

}  // namespace figgleberry
