#pragma once

namespace figgleberry {

// Thrown by a backend, from inside a wait, when the system or the user asks the program to end
// without going through its own way out: SIGTERM, SIGHUP, SIGINT or SIGQUIT at a terminal, or the window
// closed. main catches it, lets the services close what they hold, restores the display and ends
// the process: with 128 and the signal's number after a signal, with 0 after a closed window.
struct TerminationRequested {
    int signal = 0;  // the signal that asked, or 0 for a closed window
};

}  // namespace figgleberry
