#pragma once

#include <csignal>
#include <string_view>
#include <vector>

#include "platform/signal_pipe.h"

namespace figgleberry {

// The signals that concern a full-screen terminal program, made safe to act on.
//
// Termination (SIGTERM, SIGHUP, SIGINT, SIGQUIT), suspension (SIGTSTP), resumption (SIGCONT) and resizing
// (SIGWINCH) are only noted in a pipe that the key wait polls, so the program acts on them in
// its own time, outside the handler. A crash signal cannot wait: its handler restores the
// terminal with async-signal-safe calls only (the saved terminal modes and a prepared escape
// sequence) and lets the signal take its usual course. A second termination signal before the
// program took the first one ends it the same way, in case it is stuck away from any wait.
//
// Signal dispositions belong to the whole process, so only one instance may exist at a time.
class TerminalSignals {
public:
    // Saves the modes of the terminal at `input` and installs the handlers; a crash writes the
    // restore sequence to `output`.
    TerminalSignals(int input, int output);
    ~TerminalSignals();
    TerminalSignals(const TerminalSignals&) = delete;
    TerminalSignals& operator=(const TerminalSignals&) = delete;

    // The bytes that put the terminal's screen back (show the cursor, plain attributes, leave
    // the alternate screen), written by the crash handler before the modes are restored.
    void setRestoreSequence(std::string_view bytes);

    // Readable when a noted signal is waiting to be taken.
    int pipe() const;
    // The noted signals, oldest first.
    std::vector<int> take();

    // Stops the process as Ctrl-Z would have, returning once it is continued.
    void stopProcess();

private:
    SignalPipe pipe_;
    struct sigaction previous_[NSIG] {};
    std::vector<int> installed_;
};

}  // namespace figgleberry
