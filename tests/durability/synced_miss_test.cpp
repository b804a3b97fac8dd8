// A logged miss must survive a power cut the moment logMissedProblem returns: its bytes written,
// then synchronised, then the file closed. This executable defines pwrite, fsync and close
// itself, so every call the game makes comes here first, is recorded and goes on to the system.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "records/user_file.h"
#include "support/scripted_rig.h"

namespace {

struct FileCall {
    char kind;  // 'w' write, 's' fsync, 'c' close
    int descriptor;
    std::string bytes;
};

// Set only while a test records; the calls of the test runner itself pass untouched.
std::vector<FileCall>* recording = nullptr;

template <class Function>
Function systemCall(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

void record(FileCall call) {
    if (recording != nullptr) {
        recording->push_back(std::move(call));
    }
}

}  // namespace

extern "C" ssize_t pwrite(int descriptor, const void* bytes, size_t count, off_t offset) {
    static const auto next = systemCall<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    const ssize_t written = next(descriptor, bytes, count, offset);
    if (written > 0) {
        record({'w', descriptor, std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(written))});
    }
    return written;
}

extern "C" int fsync(int descriptor) {
    static const auto next = systemCall<int (*)(int)>("fsync");
    const int result = next(descriptor);
    if (result == 0) {
        record({'s', descriptor, {}});
    }
    return result;
}

extern "C" int close(int descriptor) {
    static const auto next = systemCall<int (*)(int)>("close");
    record({'c', descriptor, {}});
    return next(descriptor);
}

namespace figgleberry {
namespace {

TEST(SyncedMiss, WrittenThenSyncedThenClosedBeforeLogMissedProblemReturns) {
    testing::ScriptedRig rig;
    rig.program.state.userName = "Jenny";
    createUserFile(rig.program);
    for (const bool newFile : {false, true}) {
        SCOPED_TRACE(newFile ? "a file made by the miss" : "a file already there");
        if (newFile) {
            std::filesystem::remove(rig.folder / "Jenny.DAT");
        }
        std::vector<FileCall> calls;
        recording = &calls;
        logMissedProblem(rig.program, Operation::Addition, 7, 5);
        recording = nullptr;

        const auto write = std::find_if(calls.begin(), calls.end(), [](const FileCall& call) {
            return call.kind == 'w' && call.bytes == " 7 + 5 =\r\n";
        });
        ASSERT_NE(write, calls.end()) << "the line was never written in one piece";
        const int descriptor = write->descriptor;
        const auto onTheFile = [descriptor](char kind) {
            return
                [descriptor, kind](const FileCall& call) { return call.kind == kind && call.descriptor == descriptor; };
        };
        // The first close of that descriptor is the file's own: the number may be reused after it.
        const auto closed = std::find_if(write + 1, calls.end(), onTheFile('c'));
        ASSERT_NE(closed, calls.end()) << "the file was not closed after the line was written";
        const auto sync = std::find_if(write + 1, closed, onTheFile('s'));
        ASSERT_NE(sync, closed) << "the file was not synchronised between the line's write and the close";
        EXPECT_EQ(std::find_if(sync + 1, closed, onTheFile('w')), closed) << "written again after the sync";
    }
}

}  // namespace
}  // namespace figgleberry
