#include "platform/window/quit_signals.h"

#include <SDL.h>

namespace figgleberry {
namespace {

constexpr int kSignals[QuitSignals::kSignalCount] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
// No signal has the number 0: it tells the forwarding thread to end.
constexpr int kStop = 0;

// A signal handler can reach no object but through a static: the pipe is the one it shares.
const SignalPipe* quitPipe = nullptr;
volatile sig_atomic_t pending = 0;

void noteSignal(int signal) {
    if (pending != 0) {
        // The program has not come for the first one (it is busy away from the keyboard wait):
        // end now, as the signal would have.
        takeDefaultAction(signal);
        return;
    }
    pending = 1;
    quitPipe->note(signal);
}

}  // namespace

QuitSignals::QuitSignals() : pipe_(SignalPipe::Reading::Blocking) {
    if (!pipe_.isOpen()) {
        return;  // without the pipe the signals keep their usual effect
    }
    quitPipe = &pipe_;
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
    pipe_.note(kStop);
    forwarder_.join();
    quitPipe = nullptr;
}

void QuitSignals::forward() {
    while (true) {
        const int number = pipe_.next();
        if (number <= kStop) {
            return;
        }
        received_.store(number);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
}

}  // namespace figgleberry
