/*
 * Carries signal numbers through a pipe as single bytes, from note() in a handler to takeAll() or
 * next() in ordinary code.
 */
#include "platform/signal_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace figgleberry {

SignalPipe::SignalPipe(Reading reading) {
    if (pipe2(ends_, O_CLOEXEC) != 0) {
        // Marks the pipe as not open, so the destructor closes nothing.
        ends_[0] = ends_[1] = -1;
        return;
    }
    fcntl(ends_[1], F_SETFL, O_NONBLOCK);
    if (reading == Reading::NonBlocking) {
        fcntl(ends_[0], F_SETFL, O_NONBLOCK);
    }
}

SignalPipe::~SignalPipe() {
    if (isOpen()) {
        close(ends_[0]);
        close(ends_[1]);
    }
}

void SignalPipe::note(int signal) const {
    // write() may change errno, which the code interrupted by the handler may be about to read.
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signal);
    ssize_t ignored = write(ends_[1], &byte, 1);
    (void)ignored;
    errno = savedErrno;
}

std::vector<int> SignalPipe::takeAll() const {
    std::vector<int> signals;
    unsigned char bytes[64];
    ssize_t count;
    // Stops at an empty pipe only because the read end is non-blocking; a blocking one would wait
    // here for another byte.
    while ((count = read(ends_[0], bytes, sizeof bytes)) > 0) {
        signals.insert(signals.end(), bytes, bytes + count);
    }
    return signals;
}

int SignalPipe::next() const {
    while (true) {
        unsigned char byte = 0;
        const ssize_t got = read(ends_[0], &byte, 1);
        if (got == 1) {
            return byte;
        }
        // A signal handled during the wait can break off read(); the pipe is still good, so read
        // again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        return -1;
    }
}

void takeDefaultAction(int signal) {
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigaction(signal, &standard, nullptr);
    // While the signal's own handler runs the signal is normally blocked, so this one takes effect
    // when the handler returns.
    raise(signal);
}

}  // namespace figgleberry
