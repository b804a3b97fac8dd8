#pragma once

#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "console/file_errors.h"

namespace figgleberry {

enum class FileMode { Closed, Input, Append };

// File channel 2: one text file at a time in the program's folder, read line by line or added
// to at its end. Lines end in 13, 10; on reading, a byte 26 is the end of the file. Every failure
// raises a DeviceError. The folder behaves as the case-blind file system the user files were
// made for: a name finds an existing file whatever its letter case; a new file takes the name
// as given. A file locked by another program is waited for a moment before it counts as locked,
// so that two games of the same user can both add their lines.
class FileChannel {
public:
    explicit FileChannel(std::filesystem::path folder);
    ~FileChannel();
    FileChannel(const FileChannel&) = delete;
    FileChannel& operator=(const FileChannel&) = delete;

    void openForInput(std::string_view name);
    // Creates the file empty if it is missing. Text goes after the existing text: from the first
    // byte 26 in the last 128 bytes, where the file is cut off, or else from the physical end.
    void openForAppend(std::string_view name);
    // Writes out what is buffered and waits until it is on the disk. A channel that is not open
    // is left alone. A failed close still leaves the channel closed.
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
    void takeDescriptor(int descriptor, std::string_view name, FileMode mode);
    void lockOrFail(int lockKind, std::string_view where);
    struct stat statusOrFail(std::string_view where);
    void findAppendPosition(std::string_view where);
    void requireMode(FileMode mode, std::string_view where) const;
    int peekByte();
    void takeByte() { ++taken_; }
    void append(std::string_view bytes);
    void writeBuffer();
    void release();
    [[noreturn]] void fail(int systemError, Refusal refusal, std::string_view where) const;

    std::filesystem::path folder_;
    FileMode mode_ = FileMode::Closed;
    int descriptor_ = -1;
    std::string name_;
    bool created_ = false;
    std::array<char, kBufferSize> buffer_{};
    std::size_t filled_ = 0;  // bytes in the buffer: read ahead (Input) or not yet written (Append)
    std::size_t taken_ = 0;   // Input: bytes of the buffer already read
    long long writePosition_ = 0;
};

}  // namespace figgleberry
