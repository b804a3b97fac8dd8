// A miss that a full disk refuses leaves the user file exactly as it was, byte for byte: no part
// of the line stays behind to print for ever as a broken problem, and once there is room again
// the next miss follows the old lines as if the failed one had never been tried.
#include <gtest/gtest.h>

#include <filesystem>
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
using testing::expectPassesInChild;
using testing::fillFileSystem;
using testing::kCannotSetUp;
using testing::mountOwnFileSystem;
using testing::readBytes;
using testing::writeBytes;

const std::string kMiss = " 7 + 5 =\r\n";

std::string oldLines(int count) {
    std::string bytes;
    for (int line = 0; line < count; ++line) {
        bytes += " 9 - 4 =\r\n";
    }
    return bytes;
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
        expectPassesInChild(c.name, [&] {
            if (!mountOwnFileSystem(folder.path(), 0)) {
                return kCannotSetUp;
            }
            const std::filesystem::path file = folder.path() / "Jenny.DAT";
            writeBytes(file, c.before);
            if (!fillFileSystem(folder.path() / "FILLER")) {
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
            return 0;
        });
    }
}

}  // namespace
}  // namespace figgleberry
