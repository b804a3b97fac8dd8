#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"

namespace figgleberry::bench {

// A program of the sound server's tools (PULSE_SERVER says which server), ended with the object.
class ServerTool {
public:
    // Runs `command` through the shell; its standard output comes to readEnd() when `reading`.
    ServerTool(const std::string& command, bool reading);
    ~ServerTool();
    ServerTool(const ServerTool&) = delete;
    ServerTool& operator=(const ServerTool&) = delete;

    int readEnd() const { return readEnd_; }
    // Ends the program and waits for it; its output then ends too.
    void stop();

private:
    pid_t pid_ = -1;
    int readEnd_ = -1;
};

// The server's default monitor recorded through parec at 48 kHz mono, as a listener would hear
// the server: every piece is stamped with the clock time it arrived.
class MonitorRecorder {
public:
    explicit MonitorRecorder(Clock& clock);
    ~MonitorRecorder();
    MonitorRecorder(const MonitorRecorder&) = delete;
    MonitorRecorder& operator=(const MonitorRecorder&) = delete;

    // Forgets the last sound; soundArrived() then tells when the next one came (zero until then).
    void waitForSound() { soundArrived_.store(0); }
    std::chrono::nanoseconds soundArrived() const { return std::chrono::nanoseconds{soundArrived_.load()}; }
    // Everything recorded since the last call.
    std::vector<std::int16_t> takeSamples();
    bool recording() const { return bytes_.load() > 0; }

private:
    void read();

    Clock& clock_;
    ServerTool parec_;
    std::atomic<std::int64_t> soundArrived_{1};
    std::atomic<std::int64_t> bytes_{0};
    std::mutex mutex_;
    std::vector<std::int16_t> samples_;
    std::thread reader_;
};

}  // namespace figgleberry::bench
