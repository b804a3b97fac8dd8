/*
 * Plays a print scheduler that answers nothing, on a loopback port the kernel picks, and points
 * CUPS_SERVER at it. The constructor opens a listener for each kind, since that is how it gets a
 * port number, and then fills its queue, starts the hang-up thread or closes it again. The
 * destructor restores CUPS_SERVER, then stops and joins the thread before it closes the listener
 * that the thread polls.
 */
#include "printer/silent_scheduler.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace figgleberry::testing {
namespace {

// How long the scheduler that hangs up waits for a request before it hangs up anyway.
constexpr int kRequestPatienceMilliseconds = 2'000;
// Used twice: as the pause that ends a request, and as the longest an idle hang-up thread takes to
// notice leaving_.
constexpr int kLeaveCheckMilliseconds = 50;

// The port is in network byte order; 0 lets the kernel choose a free one.
sockaddr_in loopback(in_port_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = port;
    return address;
}

sockaddr* asSocketAddress(sockaddr_in& address) {
    return reinterpret_cast<sockaddr*>(&address);
}

// Reads whatever the client sends until it pauses, so that the hang-up comes after its request.
void readRequest(int connection) {
    pollfd waiting{connection, POLLIN, 0};
    char buffer[4096];
    int patience = kRequestPatienceMilliseconds;
    // The first wait is the long one; once bytes have come, a pause of 50 ms ends the request. A
    // client that closes makes read return 0, which ends it too.
    while (poll(&waiting, 1, patience) > 0 && read(connection, buffer, sizeof buffer) > 0) {
        patience = kLeaveCheckMilliseconds;
    }
}

}  // namespace

SilentScheduler::SilentScheduler(Kind kind) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    // A backlog of none: the kernel queues one connection and drops the handshakes after it.
    const int backlog = kind == Kind::NeverTakesConnections ? 0 : SOMAXCONN;
    // getsockname has to follow bind: it replaces port 0 in address with the port chosen, which
    // the connection below and CUPS_SERVER both use.
    if (listener_ < 0 || bind(listener_, asSocketAddress(address), sizeof address) != 0 ||
        getsockname(listener_, asSocketAddress(address), &length) != 0 || listen(listener_, backlog) != 0) {
        throw std::runtime_error("cannot listen on the loopback network");
    }
    switch (kind) {
        case Kind::NeverTakesConnections:
            queued_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            // The kernel completes this connection although nobody accepts it. It stays open in
            // queued_, so the place in the queue stays taken.
            if (queued_ < 0 || connect(queued_, asSocketAddress(address), sizeof address) != 0) {
                throw std::runtime_error("cannot fill the queue of connections");
            }
            break;
        case Kind::HangsUp: hangingUp_ = std::thread([this] { hangUpOnEveryone(); }); break;
        case Kind::NothingListens:
            close(listener_);
            // Keeps the destructor from closing the same descriptor number again.
            listener_ = -1;
            break;
    }
    // Read before setenv replaces it; when it was unset, previousServer_ stays empty and the
    // destructor unsets the variable.
    if (const char* server = std::getenv("CUPS_SERVER")) {
        previousServer_ = server;
    }
    const std::string name = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    setenv("CUPS_SERVER", name.c_str(), 1);
}

SilentScheduler::~SilentScheduler() {
    previousServer_ ? setenv("CUPS_SERVER", previousServer_->c_str(), 1) : unsetenv("CUPS_SERVER");
    leaving_ = true;
    if (hangingUp_.joinable()) {
        hangingUp_.join();
    }
    for (const int descriptor : {queued_, listener_}) {
        if (descriptor >= 0) {
            close(descriptor);
        }
    }
}

void SilentScheduler::hangUpOnEveryone() const {
    pollfd waiting{listener_, POLLIN, 0};
    while (!leaving_) {
        if (poll(&waiting, 1, kLeaveCheckMilliseconds) <= 0) {
            continue;
        }
        const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) {
            readRequest(connection);
            close(connection);
        }
    }
}

}  // namespace figgleberry::testing
