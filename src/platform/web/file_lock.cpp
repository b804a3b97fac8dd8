// The user files' lock, for two tabs of one child. Emscripten's flock pretends to succeed and each
// tab keeps its own copy of the files in memory; this one waits for a lock that spans the tabs
// (the Web Locks API) and re-reads the file from the browser's storage, so that a line another tab
// added is there before this tab adds its own. The file's fsync stores it and lets the lock go.

#include <sys/file.h>

#include <cerrno>

#include "platform/web/page_bridge.h"

extern "C" int flock(int descriptor, int operation) {
    if ((operation & LOCK_UN) != 0) {
        return 0;
    }
    const int error = figgleberry_lock_files(descriptor, (operation & LOCK_EX) != 0 ? 1 : 0);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return 0;
}
