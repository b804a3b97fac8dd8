#pragma once

#include <vector>

namespace figgleberry {

// A pipe in which signal handlers note signals, so that the program acts on them in its own
// time, outside the handler: the terminal's key wait polls the read end, the window's thread
// blocks on it. The write end never blocks, so a handler never waits on a full pipe.
class SignalPipe {
public:
    enum class Reading { Blocking, NonBlocking };

    explicit SignalPipe(Reading reading);
    ~SignalPipe();
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

    // False when the system gave no pipe.
    bool isOpen() const { return ends_[1] >= 0; }
    int readEnd() const { return ends_[0]; }

    // Async-signal-safe: writes the signal's number as one byte and leaves errno as it was.
    void note(int signal) const;
    // Every number waiting, oldest first, without waiting for more (a NonBlocking pipe).
    std::vector<int> takeAll() const;
    // The next number, waiting for it (a Blocking pipe); -1 once the pipe fails.
    int next() const;

private:
    int ends_[2] = {-1, -1};
};

// For a handler: gives `signal` back its default action and raises it, ending the program as the
// signal would have had the program not taken it.
void takeDefaultAction(int signal);

}  // namespace figgleberry
