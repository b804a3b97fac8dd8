#include "console/shared_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/file_errors.h"

namespace figgleberry {
namespace {

constexpr auto kLockRetryPause = std::chrono::milliseconds(5);

#if !defined(__EMSCRIPTEN__)
[[noreturn]] void raise(int systemError, std::string_view where) {
    throw DeviceError(fileErrorNumber(systemError, Refusal::Folder), std::string(where));
}

// The lock's file, made if missing; -1 with errno set when the folder refuses it. An account
// that may not write a file another account made may still lock it: opened for reading.
int openLockFile(const std::filesystem::path& path, const std::filesystem::path& folder, std::string_view where) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) == 0) {
            if (!S_ISREG(status.st_mode)) {
                throw DeviceError(ErrorNumber::PathFileAccessError, std::string(where));
            }
            int descriptor = ::open(path.c_str(), O_RDWR | kFolderFileOpenFlags);
            if (descriptor < 0 && (errno == EACCES || errno == EROFS)) {
                descriptor = ::open(path.c_str(), O_RDONLY | kFolderFileOpenFlags);
            }
            if (descriptor >= 0 || errno != ENOENT) {
                return descriptor;
            }
        } else if (errno != ENOENT) {
            return -1;
        } else {
            const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | kFolderFileOpenFlags, 0666);
            if (descriptor >= 0) {
                shareWithFolderGroup(descriptor, folder);
            }
            if (descriptor >= 0 || errno != EEXIST) {
                return descriptor;
            }
        }
        // Made or removed by another game between the look and the open: look again.
    }
    errno = EAGAIN;
    return -1;
}
#endif

}  // namespace

int waitForLock(Clock& clock, int descriptor, int lockKind, std::chrono::nanoseconds patience) {
    const auto deadline = clock.now() + patience;
    while (::flock(descriptor, lockKind | LOCK_NB) != 0) {
        const int error = errno;
        if (error != EWOULDBLOCK && error != EINTR) {
            return error;
        }
        if (clock.now() >= deadline) {
            return EWOULDBLOCK;
        }
        clock.sleepFor(kLockRetryPause);
    }
    return 0;
}

void shareWithFolderGroup(int descriptor, const std::filesystem::path& folder) {
    struct stat folderStatus {};
    struct stat fileStatus {};
    if (::stat(folder.c_str(), &folderStatus) != 0 || ::fstat(descriptor, &fileStatus) != 0) {
        return;
    }
    // Only a file that belongs to the folder's group (the setgid bit gives it that group) is
    // opened to it: another group has no say in the folder.
    if ((folderStatus.st_mode & S_IWGRP) == 0 || fileStatus.st_gid != folderStatus.st_gid) {
        return;
    }
    const mode_t shared = (fileStatus.st_mode & 07777) | S_IRGRP | S_IWGRP;
    if (shared != (fileStatus.st_mode & 07777)) {
        // A file the maker alone may write still serves the maker: nothing to tell the child.
        (void)::fchmod(descriptor, shared);
    }
}

#if defined(__EMSCRIPTEN__)
// No lock's file in the browser: its storage would keep the file and show it among the child's.
FolderNamesLock::FolderNamesLock(const std::filesystem::path&, Clock&, std::chrono::nanoseconds, std::string_view) {}
#else
FolderNamesLock::FolderNamesLock(const std::filesystem::path& folder, Clock& clock, std::chrono::nanoseconds patience,
                                 std::string_view where) {
    descriptor_ = openLockFile(folder / std::string(kFileName), folder, where);
    if (descriptor_ < 0) {
        raise(errno, where);
    }
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor_);
        throw DeviceError(ErrorNumber::PathFileAccessError, std::string(where));
    }
    const int error = waitForLock(clock, descriptor_, LOCK_EX, patience);
    if (error != 0) {
        ::close(descriptor_);
        if (error == EWOULDBLOCK) {
            throw FileLocked(ErrorNumber::PermissionDenied, std::string(where));
        }
        raise(error, where);
    }
}
#endif

FolderNamesLock::~FolderNamesLock() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

}  // namespace figgleberry
