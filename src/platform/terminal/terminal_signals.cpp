#include "platform/terminal/terminal_signals.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace figgleberry {
namespace {

constexpr std::array kNotedSignals{SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH};
constexpr std::array kCrashSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// What the signal handlers need. It has to be static: a handler receives nothing but the signal.
struct HandlerState {
    int input = -1;
    int output = -1;
    termios savedModes{};
    const SignalPipe* pipe = nullptr;
    char restore[256]{};
    std::size_t restoreLength = 0;
    struct sigaction crashPrevious[NSIG] {};
    volatile sig_atomic_t terminationPending = 0;
};
HandlerState handlerState;

// SIGQUIT (Ctrl-\) too: whoever sends it wants the game gone, and a core dump of a game is of
// no use to anyone, while a terminal left without echo is a nuisance to everyone.
bool isTermination(int signal) {
    return signal == SIGTERM || signal == SIGHUP || signal == SIGINT || signal == SIGQUIT;
}

void restoreTerminal() {
    HandlerState& state = handlerState;
    if (state.restoreLength > 0) {
        ssize_t ignored = write(state.output, state.restore, state.restoreLength);
        (void)ignored;
    }
    tcsetattr(state.input, TCSANOW, &state.savedModes);
}

void noteSignal(int signal) {
    HandlerState& state = handlerState;
    if (isTermination(signal)) {
        if (state.terminationPending) {
            // The program has not come to take the first one: end now, as the signal would.
            restoreTerminal();
            takeDefaultAction(signal);
            return;
        }
        state.terminationPending = 1;
    }
    state.pipe->note(signal);
}

void restoreAndCrash(int signal, siginfo_t* info, void*) {
    restoreTerminal();
    // Hand the signal to whoever had it before (the default action, or a sanitizer's report).
    sigaction(signal, &handlerState.crashPrevious[signal], nullptr);
    if (info == nullptr || info->si_code <= 0) {
        // Sent by kill() or raise(): it will not come again by itself. It stays blocked until
        // this handler returns.
        raise(signal);
    }
    // A fault comes back as soon as the faulting instruction runs again.
}

}  // namespace

TerminalSignals::TerminalSignals(int input, int output) : pipe_(SignalPipe::Reading::NonBlocking) {
    HandlerState& state = handlerState;
    if (state.pipe != nullptr) {
        throw std::logic_error("the terminal's signals are already taken");
    }
    if (!pipe_.isOpen()) {
        throw std::runtime_error(std::string("cannot create a pipe: ") + std::strerror(errno));
    }
    state.pipe = &pipe_;
    state.input = input;
    state.output = output;
    tcgetattr(input, &state.savedModes);
    state.terminationPending = 0;

    struct sigaction noted {};
    noted.sa_handler = noteSignal;
    sigemptyset(&noted.sa_mask);
    noted.sa_flags = SA_RESTART;
    for (const int signal : kNotedSignals) {
        sigaction(signal, &noted, &previous_[signal]);
        installed_.push_back(signal);
    }
    struct sigaction crash {};
    crash.sa_sigaction = restoreAndCrash;
    sigemptyset(&crash.sa_mask);
    crash.sa_flags = SA_SIGINFO;
    for (const int signal : kCrashSignals) {
        sigaction(signal, &crash, &previous_[signal]);
        state.crashPrevious[signal] = previous_[signal];
        installed_.push_back(signal);
    }
}

TerminalSignals::~TerminalSignals() {
    HandlerState& state = handlerState;
    for (const int signal : installed_) {
        sigaction(signal, &previous_[signal], nullptr);
    }
    state.pipe = nullptr;
    state.restoreLength = 0;
}

void TerminalSignals::setRestoreSequence(std::string_view bytes) {
    HandlerState& state = handlerState;
    const std::size_t length = std::min(bytes.size(), sizeof state.restore);
    std::memcpy(state.restore, bytes.data(), length);
    state.restoreLength = length;
}

int TerminalSignals::pipe() const {
    return pipe_.readEnd();
}

std::vector<int> TerminalSignals::take() {
    return pipe_.takeAll();
}

void TerminalSignals::stopProcess() {
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    struct sigaction ours {};
    sigaction(SIGTSTP, &standard, &ours);
    raise(SIGTSTP);
    sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace figgleberry
