#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <thread>

namespace figgleberry::testing {

// A stand-in for the print scheduler on the loopback network that answers no request, in one
// of three ways. While it lives, CUPS_SERVER names it for every scheduler port made meanwhile
// (each port's thread reads CUPS_SERVER when it first talks to a scheduler); the name before
// comes back when it goes.
class SilentScheduler {
public:
    enum class Kind {
        // Its queue of connections is full, so a connection to it is never made, as with a
        // scheduler swamped, stopped or behind a network that has gone.
        NeverTakesConnections,
        // It takes each connection, reads the request and hangs up without a word.
        HangsUp,
        // Nothing listens on its port: there is no print system there.
        NothingListens,
    };

    explicit SilentScheduler(Kind kind);
    ~SilentScheduler();
    SilentScheduler(const SilentScheduler&) = delete;
    SilentScheduler& operator=(const SilentScheduler&) = delete;

private:
    void hangUpOnEveryone() const;

    int listener_ = -1;
    // The connection that fills the queue of a scheduler that never takes one.
    int queued_ = -1;
    std::atomic<bool> leaving_{false};
    std::thread hangingUp_;
    std::optional<std::string> previousServer_;
};

}  // namespace figgleberry::testing
