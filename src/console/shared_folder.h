#pragma once

#include <fcntl.h>

#include <chrono>
#include <filesystem>
#include <string_view>

#include "console/device_error.h"
#include "platform/clock.h"

namespace figgleberry {

// What games sharing one folder of user files, run by one account or by several, need from each
// other: locks that are waited for on the clock, and new files that the folder's group may use.

// Error 70, raised when another program holds a lock longer than the game was willing to wait;
// the caller that waited only briefly may try again.
class FileLocked : public DeviceError {
public:
    using DeviceError::DeviceError;
};

// How every file of the folder is opened: never following a link in the name, never waiting for
// the other end of a pipe, never making a terminal the program's own. A regular file, the only
// kind kept, ignores O_NONBLOCK.
constexpr int kFolderFileOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Takes the flock `lockKind` (LOCK_SH, LOCK_EX) on `descriptor`, trying again on the clock while
// another holds it, for at most `patience`. 0 once it is held, else the error: EWOULDBLOCK when it
// stayed taken.
int waitForLock(Clock& clock, int descriptor, int lockKind, std::chrono::nanoseconds patience);

// A folder its group may write is a class's folder: a file made there by one account of the group
// may be written by the others, whatever the maker's umask keeps from the group. Elsewhere the new
// file keeps the mode the umask gave it.
void shareWithFolderGroup(int descriptor, const std::filesystem::path& folder);

// Held while a game looks a name up in any letter case and makes the file when none is there, so
// that two games entering Jenny and jenny at the same moment make one file. The lock lies on a
// small hidden file of the folder, made on first use and then left, as removing it would let two
// games lock two different files; no user file name starts with a dot, so it is never taken for
// one. Like a user file it is never followed as a link, and anything but a regular file under
// its name is refused (75).
class FolderNamesLock {
public:
    static constexpr std::string_view kFileName = ".figgleberry-names.lock";

    // Raises FileLocked when another program holds it past `patience`, and the folder's own
    // error when the folder cannot take the lock's file (a write-protected disk: 70).
    FolderNamesLock(const std::filesystem::path& folder, Clock& clock, std::chrono::nanoseconds patience,
                    std::string_view where);
    ~FolderNamesLock();
    FolderNamesLock(const FolderNamesLock&) = delete;
    FolderNamesLock& operator=(const FolderNamesLock&) = delete;

private:
    int descriptor_ = -1;
};

}  // namespace figgleberry
