#include "console/file_errors.h"

#include <cerrno>
#include <optional>

#include "console/device_error.h"

namespace figgleberry {
namespace {

struct ErrnoMapping {
    int systemError;
    std::optional<Refusal> refusal;  // none: whatever refused
    std::int16_t number;
};

// The same code means different things for a file and for its folder: a file that may not be
// written is read-only (75), while a folder that may not be written is a write-protected disk (70).
constexpr ErrnoMapping kErrnoTable[] = {
    {ENOENT, Refusal::File, ErrorNumber::FileNotFound},
    {ENOENT, Refusal::Folder, ErrorNumber::PathNotFound},
    {ENOTDIR, std::nullopt, ErrorNumber::PathNotFound},
    {ENOSPC, std::nullopt, ErrorNumber::DiskFull},
    {EDQUOT, std::nullopt, ErrorNumber::DiskFull},
    {EFBIG, std::nullopt, ErrorNumber::DiskFull},
    {EMFILE, std::nullopt, ErrorNumber::TooManyFiles},
    {ENFILE, std::nullopt, ErrorNumber::TooManyFiles},
    {EROFS, std::nullopt, ErrorNumber::PermissionDenied},
    {EACCES, Refusal::Folder, ErrorNumber::PermissionDenied},
    {EPERM, Refusal::Folder, ErrorNumber::PermissionDenied},
    {EACCES, Refusal::File, ErrorNumber::PathFileAccessError},
    {EPERM, Refusal::File, ErrorNumber::PathFileAccessError},
    {EISDIR, std::nullopt, ErrorNumber::PathFileAccessError},
    // Another program holds the file's lock.
    {EWOULDBLOCK, std::nullopt, ErrorNumber::PermissionDenied},
    {ETXTBSY, std::nullopt, ErrorNumber::PermissionDenied},
    {EIO, std::nullopt, ErrorNumber::DeviceIoError},
};

}  // namespace

std::int16_t fileErrorNumber(int systemError, Refusal refusal) {
    for (const auto& row : kErrnoTable) {
        if (row.systemError == systemError && (!row.refusal || *row.refusal == refusal)) {
            return row.number;
        }
    }
    return ErrorNumber::DeviceIoError;
}

}  // namespace figgleberry
