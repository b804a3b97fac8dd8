#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace figgleberry {

// The numbered device errors that the services raise instead of returning failure results.
// The numbers and messages are the ones the program has always shown; handleError decides
// what each number means.
namespace ErrorNumber {
constexpr std::int16_t IllegalFunctionCall = 5;
constexpr std::int16_t DeviceTimeout = 24;
constexpr std::int16_t DeviceFault = 25;
constexpr std::int16_t OutOfPaper = 27;
constexpr std::int16_t FileNotFound = 53;
constexpr std::int16_t BadFileMode = 54;
constexpr std::int16_t DeviceIoError = 57;
constexpr std::int16_t DiskFull = 61;
constexpr std::int16_t InputPastEndOfFile = 62;
constexpr std::int16_t TooManyFiles = 67;
constexpr std::int16_t DeviceUnavailable = 68;
constexpr std::int16_t PermissionDenied = 70;
constexpr std::int16_t DiskNotReady = 71;
constexpr std::int16_t DiskMediaError = 72;
constexpr std::int16_t PathFileAccessError = 75;
constexpr std::int16_t PathNotFound = 76;
}  // namespace ErrorNumber

// The standard message of an error number ("Device timeout"); "Unprintable error" for a number
// outside the table.
std::string_view errorMessage(std::int16_t number);

class DeviceError : public std::runtime_error {
public:
    // `where` names the operation that failed, for the note shown when the error stops the program.
    DeviceError(std::int16_t number, std::string where);

    std::int16_t number() const { return number_; }
    const std::string& where() const { return where_; }

private:
    std::int16_t number_;
    std::string where_;
};

}  // namespace figgleberry
