/*
 * Starts a sound tool as a child process and gathers the samples it writes into a pipe on a thread
 * of its own. The thread appends them under a mutex until the caller takes them, and passes the
 * arrival time of the first sound through an atomic. Ending the child ends the pipe, and that is
 * what ends the thread.
 */
#include "monitor_recorder.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

extern char** environ;

namespace figgleberry::bench {

ServerTool::ServerTool(const std::string& command, bool reading) {
    int ends[2] = {-1, -1};
    if (reading && pipe(ends) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (reading) {
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, ends[0]);
        posix_spawn_file_actions_addclose(&actions, ends[1]);
    }
    // With exec the shell becomes the tool, so pid_ is the tool's own and SIGTERM reaches it.
    const std::string exec = "exec " + command;
    const char* argv[] = {"sh", "-c", exec.c_str(), nullptr};
    const int failed = posix_spawn(&pid_, "/bin/sh", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (reading) {
        // While this process held the write end, the reader would never see the end of the output.
        close(ends[1]);
        readEnd_ = ends[0];
    }
    if (failed != 0) {
        throw std::runtime_error("cannot start " + command);
    }
}

ServerTool::~ServerTool() {
    stop();
    if (readEnd_ >= 0) {
        close(readEnd_);
    }
}

// Clearing pid_ makes a second call harmless: the recorder stops parec_ before its destructor
// does.
void ServerTool::stop() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

MonitorRecorder::MonitorRecorder(Clock& clock)
    : clock_(clock),
      parec_("parec -d @DEFAULT_MONITOR@ --raw --format=s16le --rate=48000 --channels=1 --latency-msec=5", true),
      reader_([this] { read(); }) {}

MonitorRecorder::~MonitorRecorder() {
    // Stopping comes first, since join would otherwise wait on a blocked read.
    parec_.stop();
    reader_.join();
}

std::vector<std::int16_t> MonitorRecorder::takeSamples() {
    const std::lock_guard lock(mutex_);
    return std::exchange(samples_, {});
}

// Handles reads that end inside a sample: 4801 bytes give 2400 samples, and the last byte moves to
// the front, where the next read continues behind it.
void MonitorRecorder::read() {
    std::vector<std::int16_t> piece(4096);
    std::size_t odd = 0;  // a byte of a sample split between two reads
    while (true) {
        auto* bytes = reinterpret_cast<char*>(piece.data());
        const auto got = ::read(parec_.readEnd(), bytes + odd, piece.size() * 2 - odd);
        if (got <= 0) {
            return;
        }
        const auto arrived = clock_.now();
        const std::size_t total = odd + static_cast<std::size_t>(got);
        const std::size_t count = total / 2;
        bytes_ += got;
        const bool sound = std::any_of(piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(count),
                                       [](std::int16_t sample) { return sample != 0; });
        if (sound && soundArrived_.load() == 0) {
            soundArrived_.store(arrived.count());
        }
        {
            const std::lock_guard lock(mutex_);
            samples_.insert(samples_.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(count));
        }
        odd = total % 2;
        if (odd != 0) {
            bytes[0] = bytes[total - 1];
        }
    }
}

}  // namespace figgleberry::bench
