// Removing a user file. Emscripten's unlink removes the tab's copy only; this one also waits until
// the browser's storage has let the file go, so that a file made again right after (E empties a
// file by removing and making it) is never removed by a removal still on its way.

#include <unistd.h>

#include <cerrno>

#include "platform/web/page_bridge.h"

extern "C" int unlink(const char* path) {
    const int error = figgleberry_remove_file(path);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return 0;
}
