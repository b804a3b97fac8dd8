// The user files' lock, for two tabs of one child. Emscripten's flock pretends to succeed and each
// tab keeps its own copy of the files in memory; this one first brings the tab's copy of the file
// up to what the browser's storage holds, so that a line another tab added is there before this
// tab reads or adds to it. Nothing waits: each change reaches storage as one transaction of its own.

#include <sys/file.h>

#include <cerrno>

#include "platform/web/page_bridge.h"

extern "C" int flock(int descriptor, int operation) {
    if ((operation & LOCK_UN) != 0) {
        return 0;
    }
    const int error = figgleberry_refresh_file(descriptor);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return 0;
}
