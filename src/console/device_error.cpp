/*
 * Turns error numbers into their messages and builds the exception that carries both. The
 * constructor looks its text up through errorMessage, so what() and a direct lookup agree for any
 * number, including one the table lacks.
 */
#include "console/device_error.h"

#include <array>
#include <utility>

namespace figgleberry {
namespace {

struct ErrorText {
    std::int16_t number;
    std::string_view message;
};

constexpr std::array kErrorTexts{
    ErrorText{ErrorNumber::IllegalFunctionCall, "Illegal function call"},
    ErrorText{ErrorNumber::DeviceTimeout, "Device timeout"},
    ErrorText{ErrorNumber::DeviceFault, "Device fault"},
    ErrorText{ErrorNumber::OutOfPaper, "Out of paper"},
    ErrorText{ErrorNumber::FileNotFound, "File not found"},
    ErrorText{ErrorNumber::BadFileMode, "Bad file mode"},
    ErrorText{ErrorNumber::DeviceIoError, "Device I/O error"},
    ErrorText{ErrorNumber::DiskFull, "Disk full"},
    ErrorText{ErrorNumber::InputPastEndOfFile, "Input past end of file"},
    ErrorText{ErrorNumber::TooManyFiles, "Too many files"},
    ErrorText{ErrorNumber::DeviceUnavailable, "Device unavailable"},
    ErrorText{ErrorNumber::PermissionDenied, "Permission denied"},
    ErrorText{ErrorNumber::DiskNotReady, "Disk not ready"},
    ErrorText{ErrorNumber::DiskMediaError, "Disk-media error"},
    ErrorText{ErrorNumber::PathFileAccessError, "Path/File access error"},
    ErrorText{ErrorNumber::PathNotFound, "Path not found"},
};

}  // namespace

// The view refers to a string literal, so it stays valid for the whole run.
std::string_view errorMessage(std::int16_t number) {
    for (const auto& text : kErrorTexts) {
        if (text.number == number) {
            return text.message;
        }
    }
    return "Unprintable error";
}

// The base class is initialised first and copies `where` into the message, for example "Illegal
// function call in Console::locate"; only afterwards is `where` moved into where_. Moving it
// earlier would leave the message without a dependable operation name.
DeviceError::DeviceError(std::int16_t number, std::string where)
    : std::runtime_error(std::string(errorMessage(number)) + " in " + where),
      number_(number),
      where_(std::move(where)) {}

}  // namespace figgleberry
