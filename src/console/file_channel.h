#pragma once

#include <sys/stat.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "console/file_errors.h"
#include "console/shared_folder.h"
#include "platform/clock.h"

namespace figgleberry {

enum class FileMode { Closed, Input, Append };

// File channel 2: one text file at a time in the program's folder, read line by line or added
// to at its end. Lines are written ending in 13, 10; a line read ends at 13, 10, at 10, 13, or at
// 10 or 13 alone, as editors save them; a byte 26 is the end of the file. Every failure raises a
// DeviceError. The folder behaves as the case-blind file system the user files were made for: a
// name finds an existing file whatever its letter case; a new file takes the name as given. Only
// a regular file is ever opened: a link, a folder, a device or a pipe under a user's name is
// refused (75), never followed, read or deleted, so nothing outside the folder is touched.
// Another game of the same user holding the file (adding its line, or reading it for a printout)
// is waited for, on the clock, before the file counts as locked. A new file is made 0666 less the
// umask, and shared with the folder's group where that group may write the folder.
class FileChannel {
public:
    // How long an open waits for another game that holds the file.
    static constexpr std::chrono::nanoseconds kLockPatience = std::chrono::seconds(10);

    FileChannel(std::filesystem::path folder, Clock& clock);
    ~FileChannel();
    FileChannel(const FileChannel&) = delete;
    FileChannel& operator=(const FileChannel&) = delete;

    // The file is held only while bytes are read from it, never for the length of a printout.
    void openForInput(std::string_view name);
    // Creates the file empty if it is missing. Text goes after the existing text: from the first
    // byte 26 in the last 128 bytes, or else from the physical end; a last line without its line
    // end first gets one. Nothing changes on the disk until a line is written, so an existing
    // file on a write-protected disk can be opened; the protection shows at the close (70). A file
    // held by another program past `lockPatience` raises FileLocked (70). Looking the name up and
    // making the file is one step under the folder's names lock.
    void openForAppend(std::string_view name, std::chrono::nanoseconds lockPatience = kLockPatience);
    // Writes out what is buffered and waits until it is on the disk. A channel that is not open
    // is left alone. A failed close still leaves the channel closed, and the file as it was
    // before it was opened: nothing of a line the disk did not take stays behind.
    void close();
    void closeAll();
    void remove(std::string_view name);

    bool atEnd();
    // The next line without its line end; error 62 when nothing is left.
    std::string readLine();

    void print(std::string_view text);
    void printLine(std::string_view text = {});
    void printNumber(std::int16_t number);
    void printNumberLine(std::int16_t number);

    FileMode mode() const { return mode_; }

private:
    static constexpr std::size_t kBufferSize = 512;
    static constexpr int kEndOfInput = -1;

    std::filesystem::path pathOf(std::string_view name) const;
    int openRegularFile(const std::filesystem::path& path, int* writeRefusal, std::string_view where);
    [[noreturn]] void refuseAsNoFile(std::string_view where) const;
    void takeDescriptor(int descriptor, std::string_view name, FileMode mode);
    void requireMode(FileMode mode, std::string_view where) const;
    void lockOrFail(int lockKind, std::chrono::nanoseconds patience, std::string_view where);
    int openOrCreate(std::string_view name, int* writeRefusal, std::chrono::nanoseconds lockPatience,
                     std::string_view where);
    struct stat statusOrFail(std::string_view where);
    void readAhead(std::string_view where);
    int peekByte();
    void findAppendPosition(std::string_view where);
    void prepareFirstWrite(std::string_view where);
    void writeAt(std::string_view bytes, std::string_view where);
    void append(std::string_view bytes);
    void writeBuffer();
    void release();
    void rollBack();
    [[noreturn]] void failAndRollBack(int systemError, std::string_view where);
    [[noreturn]] void failAndRelease(int systemError, Refusal refusal, std::string_view where);
    [[noreturn]] void fail(int systemError, Refusal refusal, std::string_view where) const;

    std::filesystem::path folder_;
    Clock& clock_;
    FileMode mode_ = FileMode::Closed;
    int descriptor_ = -1;
    std::string name_;
    bool created_ = false;
    std::array<char, kBufferSize> buffer_{};
    std::size_t filled_ = 0;  // bytes in the buffer: read ahead (Input) or not yet written (Append)
    std::size_t taken_ = 0;   // Input: bytes of the buffer already read
    long long writePosition_ = 0;
    // Append: the file as it was, for a failed append to leave it so: its size, and the bytes from
    // where the new text goes to that end (a byte 26 and what lay behind it).
    long long originalSize_ = 0;
    std::string overwritten_;
    // Append: what the first write must do before its text, and what has been written.
    bool cutAtMark_ = false;
    bool endLastLine_ = false;
    bool wrote_ = false;
    // Append on a write-protected disk: the refusal every write meets.
    int writeRefusal_ = 0;
};

}  // namespace figgleberry
