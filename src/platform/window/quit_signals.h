#pragma once

#include <atomic>
#include <csignal>
#include <thread>

#include "platform/signal_pipe.h"

namespace figgleberry {

// SIGTERM, SIGHUP, SIGINT and SIGQUIT, while the window is open, become SDL's quit event, so that the
// keyboard wait ends the program through TerminationRequested as closing the window does. SDL
// could do this itself, but the speaker turns SDL's handlers off for the terminal's sake. The
// handler only writes to a pipe; a thread turns that into the event, which wakes the wait.
class QuitSignals {
public:
    static constexpr int kSignalCount = 4;

    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // The signal that asked the program to end, or 0.
    int received() const { return received_.load(); }

private:
    void forward();

    SignalPipe pipe_;
    struct sigaction previous_[kSignalCount] {};
    std::atomic<int> received_{0};
    std::thread forwarder_;
};

}  // namespace figgleberry
