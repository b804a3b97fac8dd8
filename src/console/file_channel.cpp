#include "console/file_channel.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <thread>

#include "console/device_error.h"
#include "console/number_text.h"

namespace figgleberry {
namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr char kEndOfFileMark = 26;
constexpr long long kLookBack = 128;
constexpr auto kLockPatience = std::chrono::seconds(2);
constexpr auto kLockRetryPause = std::chrono::milliseconds(5);

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// A file without any write permission is protected the way a read-only attribute protects it,
// whoever runs the program.
bool markedReadOnly(const struct stat& status) {
    return (status.st_mode & 0222) == 0;
}

std::string operationNote(std::string_view operation, std::string_view name) {
    return "FileChannel::" + std::string(operation) + " " + std::string(name);
}

}  // namespace

FileChannel::FileChannel(std::filesystem::path folder) : folder_(std::move(folder)) {
    if (folder_.empty()) {
        folder_ = ".";
    }
}

FileChannel::~FileChannel() {
    try {
        close();
    } catch (const DeviceError&) {
        // Nothing is left to tell: the program is already past its own way out.
    }
}

std::filesystem::path FileChannel::pathOf(std::string_view name) const {
    std::filesystem::path exact = folder_ / std::string(name);
    std::error_code error;
    if (std::filesystem::symlink_status(exact, error).type() != std::filesystem::file_type::not_found) {
        return exact;
    }
    // The first match in name order, so that the same file is found every time even if
    // several names differ only in case.
    std::optional<std::filesystem::path> match;
    for (std::filesystem::directory_iterator entry(folder_, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string candidate = entry->path().filename().string();
        if (sameIgnoringCase(candidate, name) && (!match || candidate < match->filename().string())) {
            match = entry->path();
        }
    }
    return match.value_or(exact);
}

void FileChannel::fail(int systemError, Refusal refusal, std::string_view where) const {
    if (systemError == ENOENT && refusal == Refusal::File) {
        struct stat folderStatus {};
        if (::stat(folder_.c_str(), &folderStatus) != 0 || !S_ISDIR(folderStatus.st_mode)) {
            refusal = Refusal::Folder;
        }
    }
    throw DeviceError(fileErrorNumber(systemError, refusal), std::string(where));
}

void FileChannel::requireMode(FileMode mode, std::string_view where) const {
    if (mode_ != mode) {
        throw DeviceError(ErrorNumber::BadFileMode, "FileChannel::" + std::string(where));
    }
}

void FileChannel::takeDescriptor(int descriptor, std::string_view name, FileMode mode) {
    descriptor_ = descriptor;
    name_ = name;
    mode_ = mode;
    filled_ = 0;
    taken_ = 0;
    writePosition_ = 0;
}

void FileChannel::lockOrFail(int lockKind, std::string_view where) {
    // Another game of the same user holds the lock only while it adds a line: that is waited
    // for. A program that keeps the file locked longer than that has really locked it.
    const auto deadline = std::chrono::steady_clock::now() + kLockPatience;
    while (::flock(descriptor_, lockKind | LOCK_NB) != 0) {
        const int error = errno;
        if ((error == EWOULDBLOCK || error == EINTR) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(kLockRetryPause);
            continue;
        }
        release();
        fail(error, Refusal::File, where);
    }
}

void FileChannel::openForInput(std::string_view name) {
    const std::string where = operationNote("openForInput", name);
    requireMode(FileMode::Closed, where);
    const std::filesystem::path path = pathOf(name);
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        fail(errno, Refusal::File, where);
    }
    takeDescriptor(descriptor, name, FileMode::Input);
    created_ = false;
    lockOrFail(LOCK_SH, where);
}

void FileChannel::openForAppend(std::string_view name) {
    const std::string where = operationNote("openForAppend", name);
    requireMode(FileMode::Closed, where);
    const std::filesystem::path path = pathOf(name);
    int descriptor = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    bool created = false;
    if (descriptor < 0 && errno == ENOENT) {
        struct stat folderStatus {};
        if (::stat(folder_.c_str(), &folderStatus) != 0) {
            fail(errno, Refusal::Folder, where);
        }
        descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        created = descriptor >= 0;
        if (descriptor < 0 && errno == EEXIST) {
            // Another game of the same user made it a moment ago: add to it.
            descriptor = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
            if (descriptor < 0) {
                fail(errno, Refusal::File, where);
            }
        } else if (descriptor < 0) {
            fail(errno, Refusal::Folder, where);
        }
    } else if (descriptor < 0) {
        fail(errno, Refusal::File, where);
    }
    takeDescriptor(descriptor, name, FileMode::Append);
    created_ = created;
    if (markedReadOnly(statusOrFail(where))) {
        release();
        fail(EACCES, Refusal::File, where);
    }
    lockOrFail(LOCK_EX, where);
    // The size only now: another game may have added its line while this one waited for the lock.
    writePosition_ = statusOrFail(where).st_size;
    findAppendPosition(where);
}

struct stat FileChannel::statusOrFail(std::string_view where) {
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) {
        const int error = errno;
        release();
        fail(error, Refusal::File, where);
    }
    return status;
}

void FileChannel::findAppendPosition(std::string_view where) {
    if (writePosition_ == 0) {
        return;
    }
    const long long start = std::max(0LL, writePosition_ - kLookBack);
    std::array<char, kLookBack> tail{};
    const auto wanted = static_cast<std::size_t>(writePosition_ - start);
    const ssize_t got = ::pread(descriptor_, tail.data(), wanted, static_cast<off_t>(start));
    if (got < 0) {
        const int error = errno;
        release();
        fail(error, Refusal::File, where);
    }
    const auto end = tail.begin() + got;
    const auto mark = std::find(tail.begin(), end, kEndOfFileMark);
    if (mark != end) {
        writePosition_ = start + (mark - tail.begin());
        // What lies behind the mark is not text: new text shorter than it would leave some of
        // it standing after the new last line end.
        if (::ftruncate(descriptor_, static_cast<off_t>(writePosition_)) != 0) {
            const int error = errno;
            release();
            fail(error, Refusal::File, where);
        }
    }
}

void FileChannel::writeBuffer() {
    std::size_t written = 0;
    while (written < filled_) {
        const ssize_t count =
            ::pwrite(descriptor_, buffer_.data() + written, filled_ - written, static_cast<off_t>(writePosition_));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            // A disk that takes no more bytes without saying why is full.
            fail(count < 0 ? errno : ENOSPC, Refusal::File, operationNote("close", name_));
        }
        written += static_cast<std::size_t>(count);
        writePosition_ += count;
    }
    filled_ = 0;
}

void FileChannel::release() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
    descriptor_ = -1;
    mode_ = FileMode::Closed;
    filled_ = 0;
    taken_ = 0;
}

void FileChannel::close() {
    if (mode_ == FileMode::Closed) {
        return;
    }
    const std::string where = operationNote("close", name_);
    int error = 0;
    if (mode_ == FileMode::Append) {
        try {
            writeBuffer();
        } catch (const DeviceError&) {
            release();
            throw;
        }
        // A character device cannot be synchronised (EINVAL): there is nothing to wait for.
        if (::fsync(descriptor_) != 0 && errno != EINVAL) {
            error = errno;
        }
    }
    const int descriptor = descriptor_;
    descriptor_ = -1;
    release();
    if (::close(descriptor) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && created_) {
        // A new file's name must reach the disk too, or a power cut could lose the whole file.
        const int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            if (::fsync(folder) != 0 && errno != EINVAL) {
                error = errno;
            }
            ::close(folder);
        }
    }
    created_ = false;
    if (error != 0) {
        fail(error, Refusal::File, where);
    }
}

void FileChannel::closeAll() {
    close();
}

void FileChannel::remove(std::string_view name) {
    const std::string where = operationNote("remove", name);
    const std::filesystem::path path = pathOf(name);
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        fail(errno, Refusal::File, where);
    }
    if (markedReadOnly(status) || (::access(path.c_str(), W_OK) != 0 && errno == EACCES)) {
        fail(EACCES, Refusal::File, where);
    }
    if (::unlink(path.c_str()) != 0) {
        fail(errno, Refusal::Folder, where);
    }
}

int FileChannel::peekByte() {
    if (taken_ == filled_) {
        ssize_t count = 0;
        do {
            count = ::read(descriptor_, buffer_.data(), buffer_.size());
        } while (count < 0 && errno == EINTR);
        if (count < 0) {
            fail(errno, Refusal::File, operationNote("readLine", name_));
        }
        filled_ = static_cast<std::size_t>(count);
        taken_ = 0;
        if (count == 0) {
            return kEndOfInput;
        }
    }
    return static_cast<unsigned char>(buffer_[taken_]);
}

bool FileChannel::atEnd() {
    requireMode(FileMode::Input, operationNote("atEnd", name_));
    const int next = peekByte();
    return next == kEndOfInput || next == kEndOfFileMark;
}

std::string FileChannel::readLine() {
    requireMode(FileMode::Input, operationNote("readLine", name_));
    if (atEnd()) {
        throw DeviceError(ErrorNumber::InputPastEndOfFile, operationNote("readLine", name_));
    }
    std::string line;
    bool afterLoneLineFeed = false;
    for (int next = peekByte(); next != kEndOfInput && next != kEndOfFileMark; next = peekByte()) {
        const char byte = static_cast<char>(next);
        takeByte();
        if (byte == kCarriageReturn && !afterLoneLineFeed) {
            if (peekByte() == kLineFeed) {
                takeByte();
            }
            return line;
        }
        // A line feed without a carriage return before it is text, and so is a carriage return
        // right behind such a line feed.
        afterLoneLineFeed = byte == kLineFeed;
        if (byte != 0) {
            line += byte;
        }
    }
    return line;
}

void FileChannel::append(std::string_view bytes) {
    requireMode(FileMode::Append, operationNote("print", name_));
    for (const char byte : bytes) {
        if (filled_ == buffer_.size()) {
            writeBuffer();
        }
        buffer_[filled_++] = byte;
    }
}

void FileChannel::print(std::string_view text) {
    append(text);
}

void FileChannel::printLine(std::string_view text) {
    append(text);
    append("\r\n");
}

void FileChannel::printNumber(std::int16_t number) {
    append(numberText(number));
}

void FileChannel::printNumberLine(std::int16_t number) {
    printLine(numberText(number));
}

}  // namespace figgleberry
