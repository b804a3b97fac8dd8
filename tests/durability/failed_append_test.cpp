// A miss that a full disk refuses leaves the user file exactly as it was, byte for byte: no part
// of the line stays behind to print for ever as a broken problem, and once there is room again
// the next miss follows the old lines as if the failed one had never been tried.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "console/device_error.h"
#include "records/user_file.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/scripted_rig.h"

namespace figgleberry {
namespace {

using namespace std::string_literals;
using testing::errorNumberOf;
using testing::inChildProcess;
using testing::mountOwnFileSystem;
using testing::readBytes;
using testing::writeBytes;

constexpr int kCannotSetUp = 254;
const std::string kMiss = " 7 + 5 =\r\n";

std::string oldLines(int count) {
    std::string bytes;
    for (int line = 0; line < count; ++line) {
        bytes += " 9 - 4 =\r\n";
    }
    return bytes;
}

// Takes every block the file system has left.
bool fill(const std::filesystem::path& filler) {
    const int descriptor = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string block(4096, 'x');
    while (descriptor >= 0 && ::write(descriptor, block.data(), block.size()) > 0) {
    }
    return descriptor >= 0 && ::close(descriptor) == 0;
}

TEST(FailedAppend, AFullDiskLeavesTheFileAsItWas) {
    // Each file ends a few bytes before the end of its last block, so the disk takes the first
    // bytes of the miss and refuses the rest.
    const struct {
        const char* name;
        std::string before;
        std::string afterRoomIsMade;
    } cases[] = {
        {"a line cut short at the block's end", oldLines(409), oldLines(409) + kMiss},
        {"the line end the last line lacked, and the start of the line",
         oldLines(408) + " 3 + 4 =", oldLines(408) + " 3 + 4 =\r\n" + kMiss},
        {"over a byte 26 and what lay behind it", oldLines(409) + "\x1A\x02\x03\x04"s, oldLines(409) + kMiss},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TemporaryFolder folder;
        const int result = inChildProcess([&] {
            if (!mountOwnFileSystem(folder.path(), 0)) {
                return kCannotSetUp;
            }
            const std::filesystem::path file = folder.path() / "Jenny.DAT";
            writeBytes(file, c.before);
            if (!fill(folder.path() / "FILLER")) {
                return kCannotSetUp;
            }
            testing::ScriptedRig rig(testing::kScriptStart, folder.path());
            rig.program.state.userFileName = "Jenny.DAT";
            EXPECT_EQ(errorNumberOf([&] { logMissedProblem(rig.program, Operation::Addition, 7, 5); }),
                      ErrorNumber::DiskFull);
            EXPECT_EQ(readBytes(file), c.before);
            std::filesystem::remove(folder.path() / "FILLER");
            EXPECT_EQ(errorNumberOf([&] { logMissedProblem(rig.program, Operation::Addition, 7, 5); }), 0);
            EXPECT_EQ(readBytes(file), c.afterRoomIsMade);
            // The child ends without flushing what it printed of its failures.
            std::fflush(stdout);
            return ::testing::Test::HasFailure() ? 1 : 0;
        });
        if (result == kCannotSetUp) {
            std::cout << "skipped " << c.name << ": this machine lets the test mount no file system of its own\n";
            continue;
        }
        EXPECT_EQ(result, 0) << "the child's failures are reported above";
    }
}

}  // namespace
}  // namespace figgleberry
