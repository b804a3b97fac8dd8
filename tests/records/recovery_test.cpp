// Device errors met by the whole program.
#include <gtest/gtest.h>

#include <fstream>

#include "support/child_process.h"
#include "support/screen_check.h"
#include "support/scripted_rig.h"

namespace figgleberry {
namespace {

using testing::dropToUnprivilegedUser;
using testing::inChildProcess;
using testing::rowShows;
using testing::screenShows;
using testing::ScriptedRig;

// Runs the whole program through rig.run() and checks how it meets errors with the user's file.
// Instead of a fixed list of steps, each test sets keyboard.respond, which looks at the screen and
// types the keys that fit it. The two prompt checks tell it where the program stands, and flags
// and counters set there are examined after the run. One error is recovered from by a notice and a
// new start, the other ends the program with a message.
bool atNamePrompt(const ScriptedRig& rig) {
    return rowShows(rig.screen(), 15, "What is your first name?") && rig.cells(15, 29, 1) == "_";
}

// The text alone is not enough: the cursor at column 38 shows that the field is there and still
// empty.
bool atMenuPrompt(const ScriptedRig& rig) {
    return rowShows(rig.screen(), 17, "what would you like to do?") && rig.cells(17, 38, 1) == "_";
}

TEST(Recovery, ANewUserOnAWriteProtectedFolderSeesTheNoticeAndStartsAgain) {
    // Run where the folder's permission bits bind, whoever runs the tests.
    const int failures = inChildProcess([] {
        if (!dropToUnprivilegedUser()) {
            return 254;
        }
        ScriptedRig rig;
        std::ofstream(rig.folder / "Old.DAT", std::ios::binary) << " 9 - 4 =\r\n";
        // This must follow the writing of Old.DAT: without write permission no new file can be
        // made in the folder, while existing ones can still be opened.
        std::filesystem::permissions(rig.folder, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
        int namePrompts = 0;
        bool noticeShown = false;
        bool menuReached = false;
        rig.keyboard.respond = [&] {
            if (atNamePrompt(rig)) {
                // The new user first, then one who already has a file.
                rig.keys.type(++namePrompts == 1 ? "Jenny\r" : "Old\r", std::chrono::milliseconds(300));
            } else if (rowShows(rig.screen(), 11, "Floppy write protected!")) {
                noticeShown = true;
                EXPECT_EQ(namePrompts, 1);
                rig.keys.type(" ", std::chrono::milliseconds(300));
            } else if (atMenuPrompt(rig)) {
                menuReached = true;
            }
        };
        // An empty result means that the program did not end with an exit status; the script types
        // nothing more once the menu is reached.
        EXPECT_EQ(rig.run(), std::nullopt);
        EXPECT_TRUE(noticeShown);
        // The whole start-up ran again and asked for a name once more.
        EXPECT_EQ(namePrompts, 2);
        EXPECT_TRUE(menuReached);
        EXPECT_EQ(rig.program.state.userName, "Old");
        EXPECT_FALSE(std::filesystem::exists(rig.folder / "Jenny.DAT"));
        // Ten bytes are the eight of " 9 - 4 =" and its line end, so the old file is as it was.
        EXPECT_EQ(std::filesystem::file_size(rig.folder / "Old.DAT"), 10u);
        // Files can be removed from the folder only once it is writable again.
        std::filesystem::permissions(rig.folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
        // Failed expectations stay in the child's memory, so the exit code has to carry them to
        // the parent.
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    if (failures == 254) {
        GTEST_SKIP() << "cannot switch to an unprivileged user";
    }
    EXPECT_EQ(failures, 0) << "the child's failures are reported above";
}

TEST(Recovery, AUserFileDeletedBehindTheProgramsBackStopsItAtEmpty) {
    ScriptedRig rig;
    bool stopShown = false;
    rig.keyboard.respond = [&] {
        if (atNamePrompt(rig)) {
            rig.keys.type("Jenny\r", std::chrono::milliseconds(300));
        } else if (atMenuPrompt(rig)) {
            // By the time of the menu the name has been entered and the file made, so the program
            // now relies on a file that is gone.
            std::filesystem::remove(rig.folder / "Jenny.DAT");
            rig.keys.type("e\r", std::chrono::milliseconds(300));
        } else if (!stopShown) {
            stopShown = screenShows(rig.screen(), "Hit any key to return to system");
            rig.keys.type("q", std::chrono::milliseconds(300));
        }
    };
    const std::optional<int> status = rig.run();
    ASSERT_TRUE(status);
    EXPECT_NE(*status, 0);
    EXPECT_TRUE(stopShown);
    // Searching backwards from position 0 can match only at the start, so this tests how the
    // message begins.
    EXPECT_EQ(rig.exitMessage.rfind("File not found", 0), 0u) << rig.exitMessage;
    EXPECT_TRUE(screenShows(rig.screen(), "File not found"));
    // The screen stays as the stop left it: 40 columns, nothing redrawn.
    EXPECT_EQ(rig.program.console.width(), 40);
}

}  // namespace
}  // namespace figgleberry
