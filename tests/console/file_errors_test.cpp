// Every error number of the file channel, raised by a real condition of the file system.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iostream>
#include <thread>

#include "console/device_error.h"
#include "console/file_channel.h"
#include "platform/system/system_clock.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/scripted_rig.h"

namespace figgleberry {
namespace {

using testing::readBytes;
using testing::writeBytes;

using testing::dropToUnprivilegedUser;
using testing::errorNumberOf;
using testing::handToUnprivilegedUser;
using testing::inChildProcess;
using testing::mountOwnFileSystem;
using testing::TemporaryFolder;

constexpr int kCannotSetUp = 254;

void appendLine(FileChannel& channel, std::string_view name) {
    channel.openForAppend(name);
    channel.printLine(" 7 + 5 =");
    channel.close();
}

// Runs `action` on a channel over `folder` in a child that the folder's permission bits bind.
int errorNumberAsUnprivilegedUser(const std::filesystem::path& folder,
                                  const std::function<void(FileChannel&)>& action) {
    return inChildProcess([&] {
        if (!dropToUnprivilegedUser()) {
            return kCannotSetUp;
        }
        VirtualClock clock;
        FileChannel channel(folder, clock);
        return errorNumberOf([&] { action(channel); });
    });
}

class FileErrors : public ::testing::Test {
protected:
    std::filesystem::path file(std::string_view name) const { return folder.path() / std::string(name); }
    TemporaryFolder folder;
    VirtualClock clock;
};

TEST_F(FileErrors, AMissingFileIs53) {
    FileChannel channel(folder.path(), clock);
    EXPECT_EQ(errorNumberOf([&] { channel.openForInput("Jenny.DAT"); }), ErrorNumber::FileNotFound);
    EXPECT_EQ(errorNumberOf([&] { channel.remove("Jenny.DAT"); }), ErrorNumber::FileNotFound);
}

TEST_F(FileErrors, AMissingFolderIs76) {
    FileChannel channel(folder.path() / "gone", clock);
    EXPECT_EQ(errorNumberOf([&] { channel.openForInput("Jenny.DAT"); }), ErrorNumber::PathNotFound);
    EXPECT_EQ(errorNumberOf([&] { channel.openForAppend("Jenny.DAT"); }), ErrorNumber::PathNotFound);
    EXPECT_EQ(errorNumberOf([&] { channel.remove("Jenny.DAT"); }), ErrorNumber::PathNotFound);
    EXPECT_EQ(channel.mode(), FileMode::Closed);
}

TEST_F(FileErrors, AReadOnlyFolderIs70AndKeepsWhatItHolds) {
    writeBytes(file("Old.DAT"), " 9 - 4 =\r\n");
    handToUnprivilegedUser(folder.path());
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);

    EXPECT_EQ(errorNumberAsUnprivilegedUser(folder.path(), [](FileChannel& c) { c.openForAppend("New.DAT"); }),
              ErrorNumber::PermissionDenied);
    EXPECT_FALSE(std::filesystem::exists(file("New.DAT")));
    EXPECT_EQ(errorNumberAsUnprivilegedUser(folder.path(), [](FileChannel& c) { c.remove("Old.DAT"); }),
              ErrorNumber::PermissionDenied);
    // A file already there can still take lines.
    EXPECT_EQ(errorNumberAsUnprivilegedUser(folder.path(), [](FileChannel& c) { appendLine(c, "Old.DAT"); }), 0);
    EXPECT_EQ(readBytes(file("Old.DAT")), " 9 - 4 =\r\n 7 + 5 =\r\n");
}

TEST_F(FileErrors, AReadOnlyFileIs75AndIsNeverDeleted) {
    const std::string contents = " 3 x 8 =\r\n";
    writeBytes(file("Jenny.DAT"), contents);
    handToUnprivilegedUser(folder.path());
    std::filesystem::permissions(file("Jenny.DAT"), std::filesystem::perms::owner_read);

    EXPECT_EQ(errorNumberAsUnprivilegedUser(folder.path(), [](FileChannel& c) { appendLine(c, "Jenny.DAT"); }),
              ErrorNumber::PathFileAccessError);
    EXPECT_EQ(errorNumberAsUnprivilegedUser(folder.path(), [](FileChannel& c) { c.remove("Jenny.DAT"); }),
              ErrorNumber::PathFileAccessError);
    // The same holds for whoever runs the program, root included.
    FileChannel channel(folder.path(), clock);
    EXPECT_EQ(errorNumberOf([&] { appendLine(channel, "Jenny.DAT"); }), ErrorNumber::PathFileAccessError);
    EXPECT_EQ(errorNumberOf([&] { channel.remove("Jenny.DAT"); }), ErrorNumber::PathFileAccessError);
    EXPECT_EQ(channel.mode(), FileMode::Closed);
    EXPECT_EQ(readBytes(file("Jenny.DAT")), contents);
    // Reading it is allowed.
    channel.openForInput("Jenny.DAT");
    EXPECT_EQ(channel.readLine(), " 3 x 8 =");
}

// Another game that keeps the file locked past ten seconds on the clock has really locked it.
// Under a child's name there may be something other than a file, put there by anyone who shares
// the folder: it is refused as a file that may not be touched, and never followed, read, changed
// or deleted, whatever the letter case of the name.
TEST_F(FileErrors, AnythingButARegularFileIs75AndLeftAlone) {
    TemporaryFolder outside;
    const std::filesystem::path target = outside.path() / "target.txt";
    const std::string targetBytes = "someone else's notes\n";
    const struct {
        const char* name;
        std::function<bool(const std::filesystem::path&)> make;
    } cases[] = {
        {"a link to a file outside the folder",
         [&](const std::filesystem::path& at) { return ::symlink(target.c_str(), at.c_str()) == 0; }},
        {"a link to nothing", [](const std::filesystem::path& at) { return ::symlink("nowhere", at.c_str()) == 0; }},
        {"a link to an endless device",
         [](const std::filesystem::path& at) { return ::symlink("/dev/zero", at.c_str()) == 0; }},
        {"a folder", [](const std::filesystem::path& at) { return ::mkdir(at.c_str(), 0777) == 0; }},
        {"a pipe", [](const std::filesystem::path& at) { return ::mkfifo(at.c_str(), 0666) == 0; }},
        {"a device",
         [](const std::filesystem::path& at) { return ::mknod(at.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(target, targetBytes);
        const std::filesystem::path entry = file("jenny.dat");
        if (!c.make(entry)) {
            std::cout << "skipped " << c.name << ": this machine does not let the test make one\n";
            continue;
        }
        struct stat made {};
        ASSERT_EQ(::lstat(entry.c_str(), &made), 0);
        FileChannel channel(folder.path(), clock);
        EXPECT_EQ(errorNumberOf([&] { channel.openForInput("Jenny.DAT"); }), ErrorNumber::PathFileAccessError);
        EXPECT_EQ(errorNumberOf([&] { appendLine(channel, "Jenny.DAT"); }), ErrorNumber::PathFileAccessError);
        EXPECT_EQ(errorNumberOf([&] { channel.remove("Jenny.DAT"); }), ErrorNumber::PathFileAccessError);
        EXPECT_EQ(channel.mode(), FileMode::Closed);
        struct stat after {};
        ASSERT_EQ(::lstat(entry.c_str(), &after), 0) << "deleted";
        EXPECT_EQ(after.st_mode, made.st_mode);
        EXPECT_EQ(after.st_ino, made.st_ino);
        EXPECT_EQ(readBytes(target), targetBytes);
        EXPECT_FALSE(std::filesystem::exists(file("Jenny.DAT")));
        std::filesystem::remove(entry);
    }
}

TEST_F(FileErrors, AFileLockedForGoodIs70AfterTenSecondsOnTheClock) {
    writeBytes(file("Jenny.DAT"), "");
    const int other = ::open(file("Jenny.DAT").c_str(), O_RDWR);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    FileChannel channel(folder.path(), clock);
    for (const bool forInput : {false, true}) {
        SCOPED_TRACE(forInput ? "openForInput" : "openForAppend");
        const auto before = clock.now();
        EXPECT_EQ(
            errorNumberOf([&] { forInput ? channel.openForInput("Jenny.DAT") : channel.openForAppend("Jenny.DAT"); }),
            ErrorNumber::PermissionDenied);
        EXPECT_GE(clock.now() - before, std::chrono::seconds(10));
        EXPECT_LT(clock.now() - before, std::chrono::milliseconds(10100));
        EXPECT_EQ(channel.mode(), FileMode::Closed);
    }
    ::close(other);
    appendLine(channel, "Jenny.DAT");
    EXPECT_EQ(readBytes(file("Jenny.DAT")), " 7 + 5 =\r\n");
}

// A printout of the other game reading the file, or the other game adding its line, lets go of
// the file within ten seconds on the clock: that is waited for.
TEST_F(FileErrors, AFileHeldUpToTenSecondsIsWaitedFor) {
    const struct {
        const char* name;
        int otherLock;
        bool forInput;
    } cases[] = {
        {"an append waits for a reader", LOCK_SH, false},
        {"an append waits for another append", LOCK_EX, false},
        {"a reader waits for an append", LOCK_EX, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(file("Jenny.DAT"), " 9 - 4 =\r\n");
        int other = ::open(file("Jenny.DAT").c_str(), O_RDWR);
        ASSERT_GE(other, 0);
        ASSERT_EQ(::flock(other, c.otherLock), 0);
        VirtualClock patientClock;
        patientClock.onAdvance([&other](std::chrono::nanoseconds now) {
            if (now >= std::chrono::milliseconds(9900) && other >= 0) {
                ::close(other);
                other = -1;
            }
        });
        FileChannel channel(folder.path(), patientClock);
        if (c.forInput) {
            EXPECT_EQ(errorNumberOf([&] { channel.openForInput("Jenny.DAT"); }), 0);
            EXPECT_EQ(channel.readLine(), " 9 - 4 =");
            channel.close();
        } else {
            EXPECT_EQ(errorNumberOf([&] { appendLine(channel, "Jenny.DAT"); }), 0);
            EXPECT_EQ(readBytes(file("Jenny.DAT")), " 9 - 4 =\r\n 7 + 5 =\r\n");
        }
        EXPECT_EQ(other, -1) << "the file was taken while the other game held it";
        if (other >= 0) {
            ::close(other);
        }
    }
}

TEST_F(FileErrors, TwoGamesAddingToTheSameFileAtOnceBothAddTheirLine) {
    // The two opens race for the name, or for the lock and the end of the file: each round
    // starts them as close together as threads allow. Every other round the file is new.
    for (int round = 0; round < 200; ++round) {
        const std::string before = round % 2 == 0 ? "" : " 9 - 4 =\r\n";
        std::filesystem::remove(file("Jenny.DAT"));
        if (!before.empty()) {
            writeBytes(file("Jenny.DAT"), before);
        }
        std::atomic<bool> go = false;
        std::atomic<int> failures = 0;
        const auto game = [&] {
            SystemClock realClock;
            FileChannel channel(folder.path(), realClock);
            while (!go) {
            }
            if (errorNumberOf([&] { appendLine(channel, "Jenny.DAT"); }) != 0) {
                ++failures;
            }
        };
        std::thread first(game);
        std::thread second(game);
        go = true;
        first.join();
        second.join();
        ASSERT_EQ(failures, 0) << "in round " << round;
        ASSERT_EQ(readBytes(file("Jenny.DAT")), before + " 7 + 5 =\r\n 7 + 5 =\r\n") << "in round " << round;
    }
}

// The sanitizers' runtime opens descriptors of its own while it checks the error being raised.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

TEST_F(FileErrors, NoDescriptorLeftIs67) {
    if (kSanitized) {
        GTEST_SKIP()
            << "under the sanitizers every descriptor in use also stops their own checks; the plain build runs this";
    }
    writeBytes(file("Jenny.DAT"), "x\r\n");
    const int number = inChildProcess([&] {
        // The lowest free descriptor becomes the limit: every descriptor the process may have is in use.
        const int free = ::dup(0);
        ::close(free);
        const rlimit limit{static_cast<rlim_t>(free), static_cast<rlim_t>(free)};
        if (free < 0 || ::setrlimit(RLIMIT_NOFILE, &limit) != 0) {
            return kCannotSetUp;
        }
        FileChannel channel(folder.path(), clock);
        const int forInput = errorNumberOf([&] { channel.openForInput("Jenny.DAT"); });
        const int forAppend = errorNumberOf([&] { channel.openForAppend("New.DAT"); });
        return forInput == forAppend ? forInput : 0;
    });
    EXPECT_EQ(number, ErrorNumber::TooManyFiles);
}

// Runs `body` in a child with a fresh small file system of its own mounted on `mountPoint`.
int inChildWithOwnFileSystem(const std::filesystem::path& mountPoint, unsigned long flags,
                             const std::function<int(FileChannel&)>& body) {
    return inChildProcess([&] {
        if (!mountOwnFileSystem(mountPoint, flags)) {
            return kCannotSetUp;
        }
        VirtualClock clock;
        FileChannel channel(mountPoint, clock);
        return body(channel);
    });
}

TEST_F(FileErrors, AFullFileSystemIs61AtTheClose) {
    const int number = inChildWithOwnFileSystem(folder.path(), 0, [&](FileChannel& channel) {
        // Fill the file system to its last block, then log one more problem: the text waits in
        // the buffer, so the full disk shows only when the close writes it.
        std::ofstream filler(folder.path() / "FILLER", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
            filler.flush();
        }
        const int beforeClose = errorNumberOf([&] {
            channel.openForAppend("Jenny.DAT");
            channel.printLine(" 7 + 5 =");
        });
        const int atClose = errorNumberOf([&] { channel.close(); });
        return beforeClose == 0 && channel.mode() == FileMode::Closed ? atClose : 0;
    });
    if (number == kCannotSetUp) {
        GTEST_SKIP() << "this machine lets the test mount no file system of its own";
    }
    EXPECT_EQ(number, ErrorNumber::DiskFull);
}

TEST_F(FileErrors, ANewFileOnAReadOnlyFileSystemIs70) {
    const int number = inChildWithOwnFileSystem(folder.path(), MS_RDONLY, [](FileChannel& channel) {
        return errorNumberOf([&] { channel.openForAppend("Jenny.DAT"); });
    });
    if (number == kCannotSetUp) {
        GTEST_SKIP() << "this machine lets the test mount no file system of its own";
    }
    EXPECT_EQ(number, ErrorNumber::PermissionDenied);
}

// A child's file on a write-protected disk opens for adding lines without a complaint, so that
// the child gets past the name and may print; only writing a line meets the protection, at the
// close. Opening and closing change nothing, not even the byte 26 that a line would cut off.
TEST_F(FileErrors, AnExistingFileOnAReadOnlyFileSystemIs70OnlyWhenALineIsWritten) {
    const std::string contents = " 3 x 8 =\r\n\x1A 2 + 2 =\r\n";
    const int result = inChildWithOwnFileSystem(folder.path(), 0, [&](FileChannel& channel) {
        writeBytes(file("Jenny.DAT"), contents);
        if (::mount(nullptr, folder.path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            return kCannotSetUp;
        }
        const int openAndClose = errorNumberOf([&] {
            channel.openForAppend("JENNY.DAT");
            channel.close();
        });
        const int read = errorNumberOf([&] {
            channel.openForInput("Jenny.DAT");
            if (channel.readLine() != " 3 x 8 =" || !channel.atEnd()) {
                throw DeviceError(1, "the lines read back differ");
            }
            channel.close();
        });
        const int beforeClose = errorNumberOf([&] {
            channel.openForAppend("Jenny.DAT");
            channel.printLine(" 7 + 5 =");
        });
        const int atClose = errorNumberOf([&] { channel.close(); });
        const bool unchanged = readBytes(file("Jenny.DAT")) == contents && channel.mode() == FileMode::Closed;
        // One number that tells every step: 70 alone when all went as it should.
        return openAndClose == 0 && read == 0 && beforeClose == 0 && unchanged ? atClose : 1;
    });
    if (result == kCannotSetUp) {
        GTEST_SKIP() << "this machine lets the test mount no file system of its own";
    }
    EXPECT_EQ(result, ErrorNumber::PermissionDenied);
}

}  // namespace
}  // namespace figgleberry
