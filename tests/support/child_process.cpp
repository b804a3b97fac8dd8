/*
 * Runs parts of tests in forked children, which may give up root or mount and fill a file system
 * while the test runner keeps its own rights and mounts. A body's result comes back as an exit
 * status, with 255 marking a throw and kCannotSetUp a machine that refuses the set-up. A folder is
 * handed over while the process is still root; the drop or the mount then happens inside the body.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "console/device_error.h"

namespace figgleberry::testing {
namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

bool writeProcFile(const char* path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    // Flushing sends the text to the kernel here, so a refused write gives false instead of going
    // unnoticed in the destructor.
    return static_cast<bool>(out.flush());
}

bool enterOwnMountNamespace() {
    if (::geteuid() == 0) {
        return ::unshare(CLONE_NEWNS) == 0;
    }
    // Read before unshare, because in a new user namespace without a map the process no longer
    // sees its own ids. User 1000 writes "0 1000 1" and becomes root inside.
    const std::string uid = std::to_string(::geteuid());
    const std::string gid = std::to_string(::getegid());
    // An unprivileged process must deny setgroups before the kernel accepts its gid_map.
    return ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && writeProcFile("/proc/self/setgroups", "deny") &&
           writeProcFile("/proc/self/uid_map", "0 " + uid + " 1") &&
           writeProcFile("/proc/self/gid_map", "0 " + gid + " 1");
}

}  // namespace

int inChildProcess(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        int status = 255;
        try {
            status = body();
        } catch (...) {
            status = 255;
        }
        // Skips the exit handlers and static destructors inherited from the runner, and does not
        // print again the buffered output that fork copied.
        std::_Exit(status);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255) {
        return -1;
    }
    return WEXITSTATUS(status);
}

void handToUnprivilegedUser(const std::filesystem::path& folder) {
    if (::geteuid() != 0) {
        return;
    }
    if (::chown(folder.c_str(), kNobody, kNoGroup) != 0) {
        return;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // Changes a symbolic link itself; chown would follow it to a target that may lie outside
        // the folder.
        if (::lchown(entry.path().c_str(), kNobody, kNoGroup) != 0) {
            return;
        }
    }
}

bool dropToUnprivilegedUser() {
    if (::geteuid() != 0) {
        return true;
    }
    // The groups go first: once setuid has given up root, the process may no longer change them.
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNoGroup) == 0 && ::setuid(kNobody) == 0 && ::geteuid() != 0;
}

bool mountOwnFileSystem(const std::filesystem::path& mountPoint, unsigned long flags, std::string_view size) {
    const std::string options = "size=" + std::string(size);
    // Private first, so that the mount never shows outside the child.
    return enterOwnMountNamespace() && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("figgleberry-test", mountPoint.c_str(), "tmpfs", flags, options.c_str()) == 0;
}

bool fillFileSystem(const std::filesystem::path& filler) {
    const int descriptor = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const std::string block(4096, 'x');
    // A short write still counts; the loop stops at the first write that takes nothing, as on a
    // full disk. The file stays in place, since deleting it would free the blocks again.
    while (descriptor >= 0 && ::write(descriptor, block.data(), block.size()) > 0) {
    }
    return descriptor >= 0 && ::close(descriptor) == 0;
}

void expectPassesInChild(std::string_view caseName, const std::function<int()>& body) {
    const int result = inChildProcess([&] {
        if (body() == kCannotSetUp) {
            return kCannotSetUp;
        }
        // The child ends without flushing what it printed of its failures.
        std::fflush(stdout);
        // Failures are recorded in the child's own memory, so only this 1 or 0 reaches the parent.
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    if (result == kCannotSetUp) {
        std::cout << "skipped " << caseName << ": this machine does not let the test set it up\n";
        return;
    }
    EXPECT_EQ(result, 0) << caseName << ": the child's failures are reported above";
}

// Exceptions of other types pass through to the caller.
int errorNumberOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const DeviceError& error) {
        return error.number();
    }
    return 0;
}

}  // namespace figgleberry::testing
