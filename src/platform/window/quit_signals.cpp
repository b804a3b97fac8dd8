#include "platform/window/quit_signals.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace figgleberry {
namespace {

constexpr int kSignals[QuitSignals::kSignalCount] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

// A signal handler can reach no object; the pipe's ends are the one state it shares.
int pipeEnds[2] = {-1, -1};
volatile sig_atomic_t pending = 0;

void noteSignal(int signal) {
    if (pending != 0) {
        // The program has not come for the first one (it is busy away from the keyboard wait):
        // end now, as the signal would have.
        struct sigaction standard {};
        standard.sa_handler = SIG_DFL;
        sigaction(signal, &standard, nullptr);
        raise(signal);
        return;
    }
    pending = 1;
    const int savedErrno = errno;
    const auto number = static_cast<unsigned char>(signal);
    ssize_t ignored = write(pipeEnds[1], &number, 1);
    (void)ignored;
    errno = savedErrno;
}

}  // namespace

QuitSignals::QuitSignals() {
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return;  // without the pipe the signals keep their usual effect
    }
    pending = 0;
    forwarder_ = std::thread([this] { forward(); });
    struct sigaction noted {};
    noted.sa_handler = noteSignal;
    sigemptyset(&noted.sa_mask);
    noted.sa_flags = SA_RESTART;
    for (int index = 0; index < kSignalCount; ++index) {
        sigaction(kSignals[index], &noted, &previous_[index]);
    }
}

QuitSignals::~QuitSignals() {
    if (!forwarder_.joinable()) {
        return;
    }
    for (int index = 0; index < kSignalCount; ++index) {
        sigaction(kSignals[index], &previous_[index], nullptr);
    }
    const unsigned char stop = 0;
    ssize_t ignored = write(pipeEnds[1], &stop, 1);
    (void)ignored;
    forwarder_.join();
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void QuitSignals::forward() {
    while (true) {
        unsigned char number = 0;
        const ssize_t got = read(pipeEnds[0], &number, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0 || number == 0) {
            return;
        }
        received_.store(number);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
}

}  // namespace figgleberry
