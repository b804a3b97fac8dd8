#include "support/child_process.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "console/device_error.h"

namespace figgleberry::testing {
namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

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
        if (::lchown(entry.path().c_str(), kNobody, kNoGroup) != 0) {
            return;
        }
    }
}

bool dropToUnprivilegedUser() {
    if (::geteuid() != 0) {
        return true;
    }
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNoGroup) == 0 && ::setuid(kNobody) == 0 && ::geteuid() != 0;
}

int errorNumberOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const DeviceError& error) {
        return error.number();
    }
    return 0;
}

}  // namespace figgleberry::testing
