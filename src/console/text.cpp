/*
 * Builds strings from a count or a character code, checking the arguments before the string is
 * made.
 */
#include "console/text.h"

#include "console/device_error.h"

namespace figgleberry {

std::string spaces(int count) {
    return repeatChar(count, " ");
}

std::string repeatChar(int count, std::string_view text) {
    // An empty text is refused because front() below needs a character; only the first one is
    // repeated, so 3 and "ab" give "aaa".
    if (count < 0 || count > 32767 || text.empty()) {
        throw DeviceError(ErrorNumber::IllegalFunctionCall, "repeatChar");
    }
    return std::string(static_cast<std::size_t>(count), text.front());
}

std::string charOf(int code) {
    if (code < 0 || code > 255) {
        throw DeviceError(ErrorNumber::IllegalFunctionCall, "charOf");
    }
    return std::string(1, static_cast<char>(static_cast<unsigned char>(code)));
}

}  // namespace figgleberry
