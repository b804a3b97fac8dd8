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
#include <utility>

#include "platform/termination.h"

namespace figgleberry {
namespace {

constexpr int kNeededRows = 24;  // the game's row 25 may be cut off
constexpr int kNeededColumns = 40;
constexpr char kEnlargeRequest[] = "Please enlarge to 40 x 24";

std::chrono::nanoseconds steadyNow() {
    return std::chrono::steady_clock::now().time_since_epoch();
}

std::string capability(const char* name) {
    char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) {
        return {};
    }
    return value;
}

// The locale says which character set the terminal shows: every glyph as itself in UTF-8, the
// nearest the terminal has in any other (a plain C locale is ASCII).
TerminalGlyphs glyphsOfLocale() {
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) {
        return TerminalGlyphs::forUtf8();
    }
    return TerminalGlyphs::forCharset(localeCharset(), capability("acsc"));
}

// Escape sequences that put a crashed program's screen back, from the terminal's own entry.
std::string restoreSequence() {
    std::string bytes = capability("sgr0") + capability("rmacs") + capability("cnorm") + capability("rmcup");
    return bytes.empty() ? std::string("\033[0m\033[?25h\033[?1049l") : bytes;
}

TerminalCodes terminalCodes() {
    TerminalCodes codes;
    codes.moveTo = capability("cup");
    codes.moveToColumn = capability("hpa");
    codes.left = capability("cub1");
    codes.clear = capability("clear");
    codes.normal = capability("sgr0");
    codes.defaultColours = capability("op");
    codes.foreground = capability("setaf");
    codes.background = capability("setab");
    codes.bold = capability("bold");
    codes.blink = capability("blink");
    codes.reverse = capability("rev");
    codes.alternateOn = capability("smacs");
    codes.alternateOff = capability("rmacs");
    codes.enableAlternate = capability("enacs");
    codes.scrollsAtBottomRight = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
    if (codes.moveTo.empty()) {
        throw std::runtime_error("this terminal type cannot place the cursor (TERM)");
    }
    return codes;
}

ColourDepth colourDepthOf(const TerminalCodes& codes) {
    if (codes.foreground.empty() || codes.background.empty()) {
        return ColourDepth::Monochrome;
    }
    return colourDepthFor(tigetnum("colors"));
}

// Everything goes out, however the terminal takes it in pieces; a terminal that has gone away
// is noticed by the keyboard.
void send(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (written < 0 && errno != EINTR) {
            return;
        }
    }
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

TerminalBackend::TerminalBackend(Clock& machine) : signals_(STDIN_FILENO, STDOUT_FILENO), clock_(machine) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        throw std::runtime_error("this game runs in a terminal: standard input and output must be one");
    }
    std::setlocale(LC_CTYPE, "");
    // Handlers are in place before ncurses starts, so it installs none of its own.
    screen_ = newterm(nullptr, stdout, stdin);
    if (screen_ == nullptr) {
        const char* type = std::getenv("TERM");
        throw std::runtime_error(std::string("this system does not know the terminal type \"") +
                                 (type != nullptr ? type : "") + "\" (TERM)");
    }
    set_term(screen_);
    try {
        TerminalCodes codes = terminalCodes();
        const ColourDepth depth = colourDepthOf(codes);
        painter_.emplace(std::move(codes), depth, glyphsOfLocale());
    } catch (...) {
        endwin();
        delscreen(screen_);
        throw;
    }
    signals_.setRestoreSequence(restoreSequence());
    setInputModes();
    curs_set(0);
    leaveok(stdscr, TRUE);
    // ncurses puts the terminal into its drawing modes on its first update; the game's cells are
    // then painted past it.
    erase();
    refresh();
    painter_->setSize(LINES, COLS);
}

TerminalBackend::~TerminalBackend() {
    curs_set(1);
    endwin();
    delscreen(screen_);
}

void TerminalBackend::present(const ScreenBuffer& screen) {
    wanted_ = screen;
    paint();
    standStillWhileTooSmall();
}

std::optional<KeyPress> TerminalBackend::nextKey(std::optional<std::chrono::nanoseconds> timeout) {
    auto deadline = timeout ? std::optional(steadyNow() + *timeout) : std::nullopt;
    while (true) {
        takeSignals();
        const auto stoodStill = standStillWhileTooSmall();
        if (deadline) {
            *deadline += stoodStill;
        }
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

bool TerminalBackend::tooSmall() const {
    return LINES < kNeededRows || COLS < kNeededColumns;
}

std::chrono::nanoseconds TerminalBackend::standStillWhileTooSmall() {
    if (!tooSmall()) {
        return std::chrono::nanoseconds::zero();
    }
    const auto began = steadyNow();
    clock_.standStill();
    while (tooSmall()) {
        pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {signals_.pipe(), POLLIN, 0}};
        if (poll(watched, 2, -1) < 0 && errno != EINTR) {
            throw std::runtime_error(std::string("cannot wait for the terminal: ") + std::strerror(errno));
        }
        if (watched[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            readInput();
        }
        takeSignals();
    }
    // Nobody could see what the keys would have answered.
    while (decoder_.take()) {
    }
    decoder_.discardPending();
    clock_.goOn();
    return steadyNow() - began;
}

void TerminalBackend::discardHeldKey() {
    decoder_.discardPending();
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
    // After a suspension ncurses sets the drawing modes again on its next update; the painter
    // then clears the screen and draws it whole.
    refresh();
    painter_->forget();
    painter_->setSize(LINES, COLS);
    shownValid_ = false;
    showingRequest_ = false;
    paint();
}

void TerminalBackend::paint() {
    std::string bytes;
    if (tooSmall()) {
        if (!showingRequest_) {
            painter_->clear(bytes);
            painter_->write(0, 0, kEnlargeRequest, bytes);
            painter_->finish(bytes);
            send(bytes);
            showingRequest_ = true;
            shownValid_ = false;
        }
        return;
    }
    const int width = wanted_.width;
    if (!shownValid_ || showingRequest_ || shown_.width != width) {
        painter_->clear(bytes);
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
                painter_->draw(top + row - 1, left + column - 1, cell.glyph, cell.attribute, bytes);
            }
        }
    }
    painter_->finish(bytes);
    send(bytes);
    shown_ = wanted_;
    shownValid_ = true;
}

}  // namespace figgleberry
