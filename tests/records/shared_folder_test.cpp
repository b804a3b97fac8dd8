// One folder of user files shared by several games at once, and by several accounts of a class.
#include "console/shared_folder.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <thread>

#include "platform/system/system_clock.h"
#include "records/user_file.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/scripted_rig.h"

namespace figgleberry {
namespace {

using testing::errorNumberOf;
using testing::inChildProcess;
using testing::namesIn;
using testing::readBytes;
using testing::ScriptedRig;
using testing::TemporaryFolder;
using testing::writeBytes;

// A game of its own over the real clock, as two games started at once wait for each other in
// real time; nothing of it but the files is used.
struct RealTimeGame {
    explicit RealTimeGame(const std::filesystem::path& folder)
        : program(Devices{display, keys, clock, folder, printer, tones}) {}

    VirtualClock screenClock;
    ScriptedDisplay display{screenClock};
    ScriptedKeyboard keys{screenClock};
    ScriptedTonePlayer tones{screenClock};
    FakePrinterPort printer;
    SystemClock clock;
    Program program;
};

// The README promises one file whatever the case typed: two games entering Jenny and jenny in
// the same instant, each finding no file yet, must not make one each. Every round starts both
// as close together as threads allow, in a folder of its own.
TEST(SharedUserFile, TwoGamesEnteringANameInTwoCasesAtOnceMakeOneFile) {
    for (int round = 0; round < 200; ++round) {
        TemporaryFolder folder;
        RealTimeGame first(folder.path());
        RealTimeGame second(folder.path());
        first.program.state.userName = "Jenny";
        second.program.state.userName = "jenny";
        std::atomic<bool> go = false;
        std::atomic<int> failures = 0;
        const auto play = [&](RealTimeGame& game) {
            while (!go) {
            }
            if (errorNumberOf([&] {
                    createUserFile(game.program);
                    logMissedProblem(game.program, Operation::Addition, 7, 5);
                }) != 0) {
                ++failures;
            }
        };
        std::thread one(play, std::ref(first));
        std::thread two(play, std::ref(second));
        go = true;
        one.join();
        two.join();
        ASSERT_EQ(failures, 0) << "in round " << round;
        std::set<std::string> userFiles = namesIn(folder.path());
        userFiles.erase(std::string(FolderNamesLock::kFileName));
        ASSERT_EQ(userFiles.size(), 1u) << "in round " << round << ": " << *userFiles.begin() << " and "
                                        << *userFiles.rbegin();
        EXPECT_EQ(readBytes(folder.path() / *userFiles.begin()), " 7 + 5 =\r\n 7 + 5 =\r\n") << "in round " << round;
    }
}

// Whoever shares the folder may put something else under the lock's name. It is refused as
// anything but a file under a child's name is, never followed, so a link to a place outside the
// folder makes and changes nothing there; a child whose file is already there plays on.
TEST(SharedUserFile, AnythingButAFileUnderTheLocksNameIsRefusedAndNeverFollowed) {
    TemporaryFolder outside;
    const std::filesystem::path target = outside.path() / "notes.txt";
    const std::filesystem::path nowhere = outside.path() / "made-through-a-link";
    const struct {
        const char* name;
        std::function<bool(const std::filesystem::path&)> make;
    } cases[] = {
        {"a link to a file outside", [&](const auto& at) { return ::symlink(target.c_str(), at.c_str()) == 0; }},
        {"a link to a missing file outside",
         [&](const auto& at) { return ::symlink(nowhere.c_str(), at.c_str()) == 0; }},
        {"a folder", [](const auto& at) { return ::mkdir(at.c_str(), 0777) == 0; }},
        {"a pipe", [](const auto& at) { return ::mkfifo(at.c_str(), 0666) == 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(target, "someone else's notes\n");
        TemporaryFolder folder;
        writeBytes(folder.path() / "Sam.DAT", "");
        ASSERT_TRUE(c.make(folder.path() / std::string(FolderNamesLock::kFileName)));
        ScriptedRig rig(testing::kScriptStart, folder.path());
        rig.program.state.userName = "Jenny";
        EXPECT_EQ(errorNumberOf([&] { createUserFile(rig.program); }), ErrorNumber::PathFileAccessError);
        EXPECT_EQ(rig.program.files.mode(), FileMode::Closed);
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "Jenny.DAT"));
        EXPECT_EQ(readBytes(target), "someone else's notes\n");
        EXPECT_FALSE(std::filesystem::exists(nowhere));
        rig.program.state.userName = "sam";
        EXPECT_EQ(errorNumberOf([&] {
                      createUserFile(rig.program);
                      logMissedProblem(rig.program, Operation::Addition, 7, 5);
                  }),
                  0);
        EXPECT_EQ(readBytes(folder.path() / "Sam.DAT"), " 7 + 5 =\r\n");
    }
}

// Runs `body` in a child whose umask is `mask`, and tells whether it returned true.
bool inChildWithUmask(mode_t mask, const std::function<bool()>& body) {
    return inChildProcess([&] {
               ::umask(mask);
               const bool passed = body();
               std::fflush(stdout);
               return passed ? 0 : 1;
           }) == 0;
}

mode_t permissionsOf(const std::filesystem::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// A new file is made as editors and touch make one, 0666 less the umask; where the folder's
// group may write the folder, the group may write the new file too, so that every account of a
// class can add to any child's file. The names lock's file is made the same way.
TEST(SharedUserFile, NewFilesTakeTheUmaskAndTheFoldersGroupWrite) {
    const struct {
        const char* name;
        mode_t folderMode;
        mode_t umask;
        mode_t fileMode;
    } cases[] = {
        {"a folder of one's own, umask 022", 0755, 022, 0644},
        {"a folder of one's own, umask 077", 0700, 077, 0600},
        {"a folder of one's own, umask 002", 0755, 002, 0664},
        {"a class's folder, umask 022", 02775, 022, 0664},
        {"a class's folder closed to others, umask 027", 02770, 027, 0660},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        ASSERT_EQ(::chmod(folder.path().c_str(), c.folderMode), 0);
        const bool made = inChildWithUmask(c.umask, [&] {
            ScriptedRig rig(testing::kScriptStart, folder.path());
            rig.program.state.userName = "Jenny";
            createUserFile(rig.program);
            return true;
        });
        ASSERT_TRUE(made);
        EXPECT_EQ(permissionsOf(folder.path() / "Jenny.DAT"), c.fileMode) << std::oct << c.fileMode;
        EXPECT_EQ(permissionsOf(folder.path() / std::string(FolderNamesLock::kFileName)), c.fileMode);
    }
}

// Two accounts of one class, both in its group, with the usual umask 022: the second adds to the
// file the first made, under any case of the name, and to a file of its own making the first
// adds in turn. Needs root, to be two accounts.
TEST(SharedUserFile, TwoAccountsOfAClassShareItsFolder) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "two accounts need root to switch between";
    }
    constexpr gid_t kClassGroup = 64201;
    constexpr uid_t kTeacher = 64202;
    constexpr uid_t kParent = 64203;
    TemporaryFolder base;
    const std::filesystem::path folder = base.path() / "class";
    ASSERT_EQ(::mkdir(folder.c_str(), 0775), 0);
    ASSERT_EQ(::chown(folder.c_str(), 0, kClassGroup), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 02775), 0);
    ASSERT_EQ(::chmod(base.path().c_str(), 0755), 0);
    const auto asAccount = [&](uid_t account, const char* name, Operation operation) {
        return inChildProcess([&] {
            const gid_t groups[] = {kClassGroup};
            ::umask(022);
            if (::setgroups(1, groups) != 0 || ::setgid(account) != 0 || ::setuid(account) != 0) {
                return 254;
            }
            ScriptedRig rig(testing::kScriptStart, folder);
            rig.program.state.userName = name;
            return errorNumberOf([&] {
                createUserFile(rig.program);
                logMissedProblem(rig.program, operation, 7, 5);
            });
        });
    };
    EXPECT_EQ(asAccount(kTeacher, "Jenny", Operation::Addition), 0);
    EXPECT_EQ(asAccount(kParent, "jenny", Operation::Subtraction), 0);
    EXPECT_EQ(asAccount(kParent, "Sam", Operation::Multiplication), 0);
    EXPECT_EQ(asAccount(kTeacher, "SAM", Operation::Addition), 0);
    EXPECT_EQ(readBytes(folder / "Jenny.DAT"), " 7 + 5 =\r\n 7 - 5 =\r\n");
    EXPECT_EQ(readBytes(folder / "Sam.DAT"), " 7 x 5 =\r\n 7 + 5 =\r\n");
    EXPECT_EQ(namesIn(folder),
              (std::set<std::string>{std::string(FolderNamesLock::kFileName), "Jenny.DAT", "Sam.DAT"}));
}

}  // namespace
}  // namespace figgleberry
