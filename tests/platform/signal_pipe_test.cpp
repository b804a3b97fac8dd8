/*
 * Checks a pipe that carries signal numbers from signal handlers to ordinary code. NotingHandler
 * installs noteInPipe, which finds its pipe through the file-wide notedIn because a handler is
 * given nothing but the signal number. raise returns only after the handler has run, so the tests
 * can look at the pipe right away, without a second thread.
 */
#include "platform/signal_pipe.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <vector>

namespace figgleberry {
namespace {

const SignalPipe* notedIn = nullptr;
void noteInPipe(int signal) {
    notedIn->note(signal);
}

// Routes `signal` to a handler that notes it in `pipe` while the guard lives.
class NotingHandler {
public:
    NotingHandler(int signal, const SignalPipe& pipe) : signal_(signal) {
        // Set before sigaction, because the handler may run as soon as it is installed and uses
        // the pointer unchecked.
        notedIn = &pipe;
        struct sigaction noting {};
        noting.sa_handler = noteInPipe;
        sigemptyset(&noting.sa_mask);
        sigaction(signal, &noting, &previous_);
    }
    ~NotingHandler() {
        // The old handler goes back first, so that this signal no longer leads to noteInPipe when
        // the pointer is cleared.
        sigaction(signal_, &previous_, nullptr);
        notedIn = nullptr;
    }

private:
    int signal_;
    struct sigaction previous_ {};
};

TEST(SignalPipe, SignalsRaisedInAHandlerComeBackOldestFirst) {
    const SignalPipe pipe(SignalPipe::Reading::NonBlocking);
    ASSERT_TRUE(pipe.isOpen());
    const NotingHandler first(SIGUSR1, pipe);
    const NotingHandler second(SIGUSR2, pipe);
    raise(SIGUSR2);
    raise(SIGUSR1);
    raise(SIGUSR2);
    // SIGUSR2 appears twice: repeated signals are kept apart, not merged.
    EXPECT_EQ(pipe.takeAll(), (std::vector<int>{SIGUSR2, SIGUSR1, SIGUSR2}));
    EXPECT_EQ(pipe.takeAll(), std::vector<int>{}) << "taken signals are gone, and the take does not wait";
}

TEST(SignalPipe, AHandlerNotingInAFullPipeNeitherWaitsNorChangesErrno) {
    const SignalPipe pipe(SignalPipe::Reading::NonBlocking);
    ASSERT_TRUE(pipe.isOpen());
    // One note more than the pipe holds: the last write fails at once (EAGAIN).
    const int capacity = fcntl(pipe.readEnd(), F_GETPIPE_SZ);
    ASSERT_GT(capacity, 0);
    for (int filled = 0; filled <= capacity; ++filled) {
        pipe.note(SIGUSR1);
    }
    const NotingHandler handler(SIGUSR1, pipe);
    // A value that a failed write to a full pipe would not set itself, so an overwritten errno is
    // noticed.
    errno = ERANGE;
    raise(SIGUSR1);
    EXPECT_EQ(errno, ERANGE) << "the handler's failed write showed through to the interrupted code";
    EXPECT_FALSE(pipe.takeAll().empty());
}

TEST(SignalPipe, ABlockingPipeHandsOutOneNumberAtATime) {
    const SignalPipe pipe(SignalPipe::Reading::Blocking);
    ASSERT_TRUE(pipe.isOpen());
    pipe.note(SIGTERM);
    // 0 is no signal's number, yet it must come out as a plain entry. Both notes are written
    // before the first read, which would otherwise wait.
    pipe.note(0);
    EXPECT_EQ(pipe.next(), SIGTERM);
    EXPECT_EQ(pipe.next(), 0);
}

}  // namespace
}  // namespace figgleberry
