/*
 * Checks the channel through which the game reads and writes its text files, byte for byte, in a
 * temporary folder. The tests put files there directly, work on them through the channel and then
 * look at the bytes on disk. A channel is closed, open for input or open for append; an operation
 * that does not suit the mode raises a DeviceError, and so does opening a channel that is open
 * already. Text written is held in a buffer of 512 bytes, so a file is complete only after
 * close(). Byte 26 marks the end of a text both when reading and when appending.
 */
#include "console/file_channel.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "console/device_error.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/scripted_rig.h"

namespace figgleberry {
namespace {

using testing::readBytes;
using testing::writeBytes;

using testing::errorNumberOf;
using testing::TemporaryFolder;

class FileChannelTest : public ::testing::Test {
protected:
    std::filesystem::path file(std::string_view name) const { return folder.path() / std::string(name); }
    TemporaryFolder folder;
    VirtualClock clock;
    // Stands last because it is built from the folder and the clock, and members are set up in the
    // order of their declaration.
    FileChannel channel{folder.path(), clock};
};

// Editors save lines ended by 13, 10, by 10 alone or by 13 alone: each ends a line.
TEST_F(FileChannelTest, ReadLineOverEveryKindOfLineEnd) {
    using namespace std::string_literals;
    // The s behind the literals keeps bytes 0 inside the text. "\x1A" is closed before a B or C,
    // because those letters would be read as further hex digits. With 511 x the first byte of the
    // line end is the last of the 512 in the buffer and the second byte comes with the next
    // filling, yet the two must count as one line end. In the case with bytes 0 the last one
    // stands behind the line end, so the file is not at its end there and gives one more, empty
    // line.
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"CR LF", "A\r\nBC\r\n"s, {"A", "BC"}},
        {"lone CR", "A\rB\r"s, {"A", "B"}},
        {"lone LF", "A\nB\n"s, {"A", "B"}},
        {"LF CR: one line end, as CR LF", "A\n\rB\rC"s, {"A", "B", "C"}},
        {"LF CR split by the buffer's end", std::string(511, 'x') + "\n\rz"s, {std::string(511, 'x'), "z"}},
        {"all three kinds in one file", "A\r\nB\nC\rD"s, {"A", "B", "C", "D"}},
        {"CR CR LF: an empty line", "A\r\r\n"s, {"A", ""}},
        {"empty lines", "\r\n\r\n"s, {"", ""}},
        {"byte 26 ends the file",
         "A\r\n\x1A"
         "B\r\n"s,
         {"A"}},
        {"byte 26 ends a line",
         "AB\x1A"
         "C"s,
         {"AB"}},
        {"bytes 0 are dropped", "A\0B\r\n\0"s, {"AB", ""}},
        {"last line without a line end", " 7 + 5 =\r\n 9 - 4 ="s, {" 7 + 5 =", " 9 - 4 ="}},
        {"0 bytes", ""s, {}},
        {"only byte 26", "\x1A"s, {}},
        {"a line longer than the buffer", std::string(700, 'x') + "\r\ny"s, {std::string(700, 'x'), "y"}},
        {"CR LF split by the buffer's end", std::string(511, 'x') + "\r\nz\r\n"s, {std::string(511, 'x'), "z"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(file("LINES.DAT"), c.bytes);
        channel.openForInput("LINES.DAT");
        for (const auto& expected : c.lines) {
            // Asked before each line, so the end must not be reported early; the check after the
            // loop makes sure it is not reported late.
            ASSERT_FALSE(channel.atEnd());
            EXPECT_EQ(channel.readLine(), expected);
        }
        EXPECT_TRUE(channel.atEnd());
        EXPECT_EQ(errorNumberOf([&] { channel.readLine(); }), ErrorNumber::InputPastEndOfFile);
        // The failed read leaves the channel open, still at its end.
        EXPECT_EQ(channel.mode(), FileMode::Input);
        EXPECT_TRUE(channel.atEnd());
        channel.close();
        EXPECT_EQ(channel.mode(), FileMode::Closed);
    }
}

// atEnd has to look at the next character to give its answer. Asked twice, it must still leave
// both x and y for readLine.
TEST_F(FileChannelTest, AtEndDoesNotTakeTheNextCharacter) {
    writeBytes(file("A.DAT"), "xy");
    channel.openForInput("A.DAT");
    EXPECT_FALSE(channel.atEnd());
    EXPECT_FALSE(channel.atEnd());
    EXPECT_EQ(channel.readLine(), "xy");
    EXPECT_TRUE(channel.atEnd());
}

TEST_F(FileChannelTest, AppendingWritesAfterTheExistingText) {
    using namespace std::string_literals;
    const std::string line = " 7 + 5 =\r\n";
    // Appending looks for the first byte 26 among the last 128 bytes of the file, cuts the file
    // there and writes on from that place. If the text that is kept does not end in a CR or LF, a
    // CR LF is put in first. A mark followed by 127 bytes is the 128th from the end and counts, so
    // the whole file goes; followed by 128 bytes it is ordinary text and stays.
    const struct {
        const char* name;
        std::string before;
        std::string after;
    } cases[] = {
        {"empty file", ""s, line},
        {"after a line", " 9 - 4 =\r\n"s, " 9 - 4 =\r\n" + line},
        {"after a line ended by LF alone", " 9 - 4 =\n"s, " 9 - 4 =\n" + line},
        {"after a line ended by CR alone", " 9 - 4 =\r"s, " 9 - 4 =\r" + line},
        {"a last line without its line end first gets one", " 3 + 4 ="s, " 3 + 4 =\r\n" + line},
        {"over a byte 26 at the end", "AB\r\n\x1A"s, "AB\r\n" + line},
        {"over a byte 26 and the older lines behind it", "AB\r\n\x1A 1 + 1 =\r\n"s, "AB\r\n" + line},
        {"from the first byte 26 of the last 128, the line before it ended", "AB\x1A\x1A\x1A"s, "AB\r\n" + line},
        {"a byte 26 more than 128 bytes from the end is text", "\x1A"s + std::string(128, 'q'),
         "\x1A"s + std::string(128, 'q') + "\r\n" + line},
        {"a byte 26 exactly 128 bytes from the end counts, and what follows it goes", "\x1A"s + std::string(127, 'q'),
         line},
        {"the byte before a mark 128 bytes from the end decides the line end", "A\x1A"s + std::string(127, 'q'),
         "A\r\n" + line},
        {"all the bytes behind the first of many marks go", "\0\n\r\x02"s + std::string(11, '\x1A') + "\n\rD",
         "\0\n\r\x02\r\n"s + line},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(file("SUMS.DAT"), c.before);
        channel.openForAppend("SUMS.DAT");
        // These four calls write " 7 " + "+" + " 5 " + "=" and a line end, which is the text in
        // `line`. The blanks come from the numbers.
        channel.printNumber(7);
        channel.print("+");
        channel.printNumber(5);
        channel.printLine("=");
        channel.close();
        EXPECT_EQ(readBytes(file("SUMS.DAT")), c.after);
    }
}

// The file is there after opening and closing alone, with nothing written, not even a line end or
// a byte 26.
TEST_F(FileChannelTest, OpeningAMissingFileForAppendCreatesItEmpty) {
    channel.openForAppend("Jo.DAT");
    channel.close();
    ASSERT_TRUE(std::filesystem::exists(file("Jo.DAT")));
    EXPECT_EQ(std::filesystem::file_size(file("Jo.DAT")), 0u);
}

TEST_F(FileChannelTest, TheExactBytesOfTwoProblems) {
    channel.openForAppend("Jo.DAT");
    channel.printNumber(7);
    channel.print("+");
    channel.printNumber(5);
    channel.printLine("=");
    channel.printNumber(56);
    channel.print("/");
    channel.printNumber(7);
    channel.printLine("=");
    channel.printNumberLine(-3);
    channel.close();
    // The same text as " 7 + 5 =", " 56 / 7 =" and "-3 ", each with 13, 10 behind it. A number has
    // a blank or a minus in front and a blank behind.
    const std::string expected{
        "\x20\x37\x20\x2B\x20\x35\x20\x3D\x0D\x0A"
        "\x20\x35\x36\x20\x2F\x20\x37\x20\x3D\x0D\x0A"
        "-3 \r\n"};
    EXPECT_EQ(readBytes(file("Jo.DAT")), expected);
}

TEST_F(FileChannelTest, TextReachesTheFileAtTheCloseAndEveryFullBuffer) {
    channel.openForAppend("Jo.DAT");
    channel.printLine("abc");
    // Opening has created the file, but the five bytes are still in the buffer.
    EXPECT_EQ(std::filesystem::file_size(file("Jo.DAT")), 0u);
    channel.close();
    EXPECT_EQ(readBytes(file("Jo.DAT")), "abc\r\n");

    std::string expected = "abc\r\n";
    channel.openForAppend("Jo.DAT");
    // Ten lines of 5 bytes and ninety of 6 make 590. The buffer fills once, at 512, and the other
    // 78 bytes wait for the close.
    for (int line = 0; line < 100; ++line) {
        channel.printNumberLine(static_cast<std::int16_t>(line));
        expected += " " + std::to_string(line) + " \r\n";
    }
    EXPECT_EQ(std::filesystem::file_size(file("Jo.DAT")), 517u);  // the first 512 bytes, behind "abc"
    channel.close();
    EXPECT_EQ(readBytes(file("Jo.DAT")), expected);
}

// Neither call raises an error, so code that cleans up need not ask first whether a file is open.
TEST_F(FileChannelTest, ClosingAClosedChannelDoesNothing) {
    channel.close();
    channel.closeAll();
    EXPECT_EQ(channel.mode(), FileMode::Closed);
}

TEST_F(FileChannelTest, RemoveDeletesAndAMissingFileIs53) {
    writeBytes(file("Jo.DAT"), "x\r\n");
    channel.remove("Jo.DAT");
    EXPECT_FALSE(std::filesystem::exists(file("Jo.DAT")));
    EXPECT_EQ(errorNumberOf([&] { channel.remove("Jo.DAT"); }), ErrorNumber::FileNotFound);
}

// One file is read, extended and removed under three spellings, none of them its own.
TEST_F(FileChannelTest, ANameFindsAFileWhateverItsCase) {
    writeBytes(file("JENNY.DAT"), " 3 x 8 =\r\n");
    channel.openForInput("Jenny.DAT");
    EXPECT_EQ(channel.readLine(), " 3 x 8 =");
    channel.close();

    channel.openForAppend("jenny.dat");
    channel.printLine("more");
    channel.close();
    EXPECT_EQ(readBytes(file("JENNY.DAT")), " 3 x 8 =\r\nmore\r\n");

    channel.remove("jEnNy.DaT");
    // An empty folder also shows that the append went to JENNY.DAT and did not create a second
    // file named jenny.dat.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));

    // A new file takes the name as it is given.
    channel.openForAppend("Jenny.DAT");
    channel.close();
    EXPECT_TRUE(std::filesystem::exists(file("Jenny.DAT")));
    // Holds only on a file system that tells upper from lower case.
    EXPECT_FALSE(std::filesystem::exists(file("JENNY.DAT")));
}

// Letter case is ignored over all of A to Z, its first and last letters too.
TEST_F(FileChannelTest, NamesMatchWhateverTheCaseOfEachLetter) {
    const struct {
        const char* onDisk;
        const char* asTyped;
    } pairs[] = {{"ZOE.DAT", "zoe.DAT"}, {"zoe.DAT", "ZOE.DAT"}, {"Azra.DAT", "AZRA.DAT"}, {"Abe.DAT", "aBE.DAT"}};
    for (const auto& pair : pairs) {
        writeBytes(file(pair.onDisk), " 1 + 1 =\r\n");
        // 0 stands for no error: the file was found under the other spelling.
        EXPECT_EQ(errorNumberOf([&] { channel.openForInput(pair.asTyped); }), 0) << pair.asTyped;
        channel.close();
        // Removed under its name on disk, so the next pair finds an empty folder. ZOE.DAT and
        // zoe.DAT would otherwise both be there and either could match.
        std::filesystem::remove(file(pair.onDisk));
    }
}

// The operation a DeviceError names for the stop's message ("Bad file mode in ..."), or "" when
// `action` raises none.
std::string whereOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const DeviceError& error) {
        return error.where();
    }
    return "";
}

// Each operation runs twice, once for the error's number and once for its place. That works
// because a refused call leaves the channel open in its mode. The place holds one operation name
// and the file name, with nothing added when one operation relies on another.
TEST_F(FileChannelTest, TheWrongModeIs54AndNamesTheOperationOnce) {
    channel.openForAppend("Jo.DAT");
    EXPECT_EQ(errorNumberOf([&] { channel.atEnd(); }), ErrorNumber::BadFileMode);
    EXPECT_EQ(whereOf([&] { channel.atEnd(); }), "FileChannel::atEnd Jo.DAT");
    EXPECT_EQ(errorNumberOf([&] { channel.readLine(); }), ErrorNumber::BadFileMode);
    EXPECT_EQ(whereOf([&] { channel.readLine(); }), "FileChannel::readLine Jo.DAT");
    // Opening is refused here because the channel is still open for append, although the file
    // exists.
    EXPECT_EQ(errorNumberOf([&] { channel.openForInput("Jo.DAT"); }), ErrorNumber::BadFileMode);
    EXPECT_EQ(whereOf([&] { channel.openForInput("Jo.DAT"); }), "FileChannel::openForInput Jo.DAT");
    channel.close();
    channel.openForInput("Jo.DAT");
    EXPECT_EQ(errorNumberOf([&] { channel.print("x"); }), ErrorNumber::BadFileMode);
    EXPECT_EQ(whereOf([&] { channel.print("x"); }), "FileChannel::print Jo.DAT");
}

TEST_F(FileChannelTest, AFailedOpenLeavesTheChannelClosed) {
    EXPECT_EQ(errorNumberOf([&] { channel.openForInput("NOBODY.DAT"); }), ErrorNumber::FileNotFound);
    EXPECT_EQ(channel.mode(), FileMode::Closed);
    // The next open is the real proof: a channel left half open would refuse it with BadFileMode.
    channel.openForAppend("Jo.DAT");
    EXPECT_EQ(channel.mode(), FileMode::Append);
}

}  // namespace
}  // namespace figgleberry
