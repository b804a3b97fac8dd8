#include "console/file_channel.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>

#include "console/device_error.h"
#include "console/number_text.h"

namespace figgleberry {
namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr char kEndOfFileMark = 26;
constexpr long long kLookBack = 128;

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

FileChannel::FileChannel(std::filesystem::path folder, Clock& clock) : folder_(std::move(folder)), clock_(clock) {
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

void FileChannel::failAndRelease(int systemError, Refusal refusal, std::string_view where) {
    release();
    fail(systemError, refusal, where);
}

void FileChannel::requireMode(FileMode mode, std::string_view where) const {
    if (mode_ != mode) {
        throw DeviceError(ErrorNumber::BadFileMode, std::string(where));
    }
}

void FileChannel::refuseAsNoFile(std::string_view where) const {
    throw DeviceError(ErrorNumber::PathFileAccessError, std::string(where));
}

// Anything but a regular file under the name is refused like a file that may not be touched:
// the name is looked at before the open, so that a device is never opened at all, and the file
// opened is looked at again, in case the name changed in between. Opening for writing on a
// write-protected disk opens for reading and notes the refusal in `writeRefusal`, for the
// writes to meet. -1 when there is no such name.
int FileChannel::openRegularFile(const std::filesystem::path& path, int* writeRefusal, std::string_view where) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) {
            return -1;
        }
        fail(errno, Refusal::File, where);
    }
    if (!S_ISREG(status.st_mode)) {
        refuseAsNoFile(where);
    }
    int descriptor = ::open(path.c_str(), (writeRefusal != nullptr ? O_RDWR : O_RDONLY) | kFolderFileOpenFlags);
    if (descriptor < 0 && errno == EROFS && writeRefusal != nullptr) {
        *writeRefusal = EROFS;
        descriptor = ::open(path.c_str(), O_RDONLY | kFolderFileOpenFlags);
    }
    if (descriptor < 0) {
        const int error = errno;
        if (error == ENOENT) {
            return -1;
        }
        if (error == ELOOP) {
            refuseAsNoFile(where);  // the name became a link after it was looked at
        }
        fail(error, Refusal::File, where);
    }
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        refuseAsNoFile(where);
    }
    return descriptor;
}

void FileChannel::takeDescriptor(int descriptor, std::string_view name, FileMode mode) {
    descriptor_ = descriptor;
    name_ = name;
    mode_ = mode;
    taken_ = 0;
    filled_ = 0;
    writePosition_ = 0;
    cutAtMark_ = false;
    endLastLine_ = false;
    wrote_ = false;
    writeRefusal_ = 0;
    originalSize_ = 0;
    overwritten_.clear();
}

void FileChannel::lockOrFail(int lockKind, std::chrono::nanoseconds patience, std::string_view where) {
    // Another game of the same user holds the lock only while it adds a line or takes the text
    // for a printout, a few milliseconds: that is waited for. A program that keeps the file
    // locked longer than the patience has really locked it.
    const int error = waitForLock(clock_, descriptor_, lockKind, patience);
    if (error == EWOULDBLOCK) {
        release();
        throw FileLocked(ErrorNumber::PermissionDenied, std::string(where));
    }
    if (error != 0) {
        failAndRelease(error, Refusal::File, where);
    }
}

void FileChannel::openForInput(std::string_view name) {
    const std::string where = operationNote("openForInput", name);
    requireMode(FileMode::Closed, where);
    const int descriptor = openRegularFile(pathOf(name), nullptr, where);
    if (descriptor < 0) {
        fail(ENOENT, Refusal::File, where);
    }
    takeDescriptor(descriptor, name, FileMode::Input);
    created_ = false;
    // A file locked for good shows at the open, as the first bytes are read.
    readAhead(where);
}

// The shared lock is held only while the bytes are read, not between reads: another game of
// the same user may add its line while a printout of the file is going to paper.
void FileChannel::readAhead(std::string_view where) {
    lockOrFail(LOCK_SH, kLockPatience, where);
    ssize_t count = 0;
    do {
        count = ::read(descriptor_, buffer_.data(), buffer_.size());
    } while (count < 0 && errno == EINTR);
    const int error = errno;
    ::flock(descriptor_, LOCK_UN);
    if (count < 0) {
        failAndRelease(error, Refusal::File, where);
    }
    filled_ = static_cast<std::size_t>(count);
    taken_ = 0;
}

int FileChannel::peekByte() {
    if (taken_ == filled_) {
        readAhead(operationNote("readLine", name_));
        if (filled_ == 0) {
            return kEndOfInput;
        }
    }
    return static_cast<unsigned char>(buffer_[taken_]);
}

void FileChannel::openForAppend(std::string_view name, std::chrono::nanoseconds lockPatience) {
    const std::string where = operationNote("openForAppend", name);
    requireMode(FileMode::Closed, where);
    int writeRefusal = 0;
    const int descriptor = openOrCreate(name, &writeRefusal, lockPatience, where);
    takeDescriptor(descriptor, name, FileMode::Append);
    writeRefusal_ = writeRefusal;
    if (markedReadOnly(statusOrFail(where))) {
        failAndRelease(EACCES, Refusal::File, where);
    }
    lockOrFail(LOCK_EX, lockPatience, where);
    // The size only now: another game may have added its line while this one waited for the lock.
    writePosition_ = statusOrFail(where).st_size;
    originalSize_ = writePosition_;
    findAppendPosition(where);
}

// The file under the name in any letter case, or a new one under the name as given. A name that
// is found needs no lock: it is never made twice. One that is not is looked up again under the
// folder's names lock, where a game entering it in another case at the same moment waits.
int FileChannel::openOrCreate(std::string_view name, int* writeRefusal, std::chrono::nanoseconds lockPatience,
                              std::string_view where) {
    created_ = false;
    int descriptor = openRegularFile(pathOf(name), writeRefusal, where);
    if (descriptor >= 0) {
        return descriptor;
    }
    struct stat folderStatus {};
    if (::stat(folder_.c_str(), &folderStatus) != 0) {
        fail(errno, Refusal::Folder, where);
    }
    const FolderNamesLock names(folder_, clock_, lockPatience, where);
    const std::filesystem::path path = pathOf(name);
    descriptor = openRegularFile(path, writeRefusal, where);
    if (descriptor >= 0) {
        return descriptor;
    }
    descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | kFolderFileOpenFlags, 0666);
    if (descriptor >= 0) {
        created_ = true;
        shareWithFolderGroup(descriptor, folder_);
        return descriptor;
    }
    if (errno != EEXIST) {
        fail(errno, Refusal::Folder, where);
    }
    // Made a moment ago by a program that takes no names lock: add to it.
    descriptor = openRegularFile(path, writeRefusal, where);
    if (descriptor < 0) {
        fail(ENOENT, Refusal::File, where);
    }
    return descriptor;
}

struct stat FileChannel::statusOrFail(std::string_view where) {
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) {
        failAndRelease(errno, Refusal::File, where);
    }
    return status;
}

void FileChannel::findAppendPosition(std::string_view where) {
    if (writePosition_ == 0) {
        return;
    }
    // The last 128 bytes, and the one before them: the byte before a mark tells whether the
    // text ends in a line end.
    const long long start = std::max(0LL, writePosition_ - kLookBack - 1);
    std::array<char, kLookBack + 1> tail{};
    const auto wanted = static_cast<std::size_t>(writePosition_ - start);
    const ssize_t got = ::pread(descriptor_, tail.data(), wanted, static_cast<off_t>(start));
    if (got < 0) {
        failAndRelease(errno, Refusal::File, where);
    }
    const std::string_view bytes(tail.data(), static_cast<std::size_t>(got));
    const auto searchFrom = static_cast<std::size_t>(std::max(0LL, writePosition_ - kLookBack) - start);
    const auto mark = bytes.find(kEndOfFileMark, searchFrom);
    const std::size_t textEnd = mark == std::string_view::npos ? bytes.size() : mark;
    cutAtMark_ = mark != std::string_view::npos;
    overwritten_ = std::string(bytes.substr(textEnd));
    writePosition_ = start + static_cast<long long>(textEnd);
    // A line end of any kind counts: a file saved with line feeds alone needs no extra one.
    endLastLine_ = textEnd > 0 && bytes[textEnd - 1] != kCarriageReturn && bytes[textEnd - 1] != kLineFeed;
}

// What opening only noted happens with the first line written, so that opening and closing
// without writing leave the file as it was.
void FileChannel::prepareFirstWrite(std::string_view where) {
    if (writeRefusal_ != 0) {
        failAndRelease(writeRefusal_, Refusal::Folder, where);
    }
    wrote_ = true;
    if (cutAtMark_) {
        // What lies behind the mark is not text: new text shorter than it would leave some of
        // it standing after the new last line end.
        if (::ftruncate(descriptor_, static_cast<off_t>(writePosition_)) != 0) {
            failAndRollBack(errno, where);
        }
        cutAtMark_ = false;
    }
    if (endLastLine_) {
        endLastLine_ = false;
        writeAt("\r\n", where);
    }
}

void FileChannel::writeAt(std::string_view bytes, std::string_view where) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count =
            ::pwrite(descriptor_, bytes.data() + written, bytes.size() - written, static_cast<off_t>(writePosition_));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            // A disk that takes no more bytes without saying why is full.
            failAndRollBack(count < 0 ? errno : ENOSPC, where);
        }
        written += static_cast<std::size_t>(count);
        writePosition_ += count;
    }
}

void FileChannel::writeBuffer() {
    if (filled_ == 0) {
        return;
    }
    const std::string where = operationNote("close", name_);
    if (!wrote_) {
        prepareFirstWrite(where);
    }
    writeAt(std::string_view(buffer_.data(), filled_), where);
    filled_ = 0;
}

// A line cut short by a full disk would stay in the file for ever and print as a broken problem:
// what the append wrote goes, and what it cut off at a byte 26 comes back. The lock is still held,
// so no other game has seen any of it.
void FileChannel::rollBack() {
    if (!wrote_) {
        return;
    }
    const long long appendStart = originalSize_ - static_cast<long long>(overwritten_.size());
    if (::ftruncate(descriptor_, static_cast<off_t>(appendStart)) == 0 && !overwritten_.empty()) {
        (void)::pwrite(descriptor_, overwritten_.data(), overwritten_.size(), static_cast<off_t>(appendStart));
    }
    (void)::fsync(descriptor_);
    wrote_ = false;
}

void FileChannel::failAndRollBack(int systemError, std::string_view where) {
    rollBack();
    failAndRelease(systemError, Refusal::File, where);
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
    if (mode_ == FileMode::Append) {
        writeBuffer();
    }
    int error = 0;
    // A line written must be on the disk before the close returns; so must a new file's name.
    if ((wrote_ || created_) && ::fsync(descriptor_) != 0) {
        error = errno;
        rollBack();
    }
    const int descriptor = descriptor_;
    descriptor_ = -1;
    release();
    if (::close(descriptor) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && created_) {
        // Without the folder synchronised, a power cut could lose the whole new file.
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
    if (!S_ISREG(status.st_mode)) {
        refuseAsNoFile(where);
    }
    if (markedReadOnly(status) || (::access(path.c_str(), W_OK) != 0 && errno == EACCES)) {
        fail(EACCES, Refusal::File, where);
    }
    if (::unlink(path.c_str()) != 0) {
        fail(errno, Refusal::Folder, where);
    }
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
    for (int next = peekByte(); next != kEndOfInput && next != kEndOfFileMark; next = peekByte()) {
        const char byte = static_cast<char>(next);
        ++taken_;
        if (byte == kCarriageReturn || byte == kLineFeed) {
            // The pair in either order is one line end, as editors of either habit save it.
            const char partner = byte == kCarriageReturn ? kLineFeed : kCarriageReturn;
            if (peekByte() == partner) {
                ++taken_;
            }
            break;
        }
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
