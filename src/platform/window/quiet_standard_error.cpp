/*
 * Points the whole process's standard error at /dev/null during the object's life, then restores
 * it from a saved duplicate.
 */
#include "platform/window/quiet_standard_error.h"

#include <fcntl.h>
#include <unistd.h>

namespace figgleberry {

QuietStandardError::QuietStandardError() : saved_(fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3)) {
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Without a saved duplicate nothing is redirected, since the destructor could not undo it.
    if (saved_ >= 0 && nowhere >= 0) {
        dup2(nowhere, STDERR_FILENO);
    }
    if (nowhere >= 0) {
        close(nowhere);
    }
}

QuietStandardError::~QuietStandardError() {
    if (saved_ >= 0) {
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
}

}  // namespace figgleberry
