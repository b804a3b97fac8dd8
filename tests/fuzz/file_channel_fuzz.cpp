// Arbitrary bytes as a user file. Reading it the way the missed-problems printout does must end
// within one read per byte, raise only 62 and only at the end, and return lines that together
// with the dropped bytes (0s and line ends) make up the file up to its first byte 26. Appending a
// line to it must leave the old bytes, cut at a byte 26 in the last 128 where there is one, a line
// end where the last line had none, and then exactly the new line.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "console/device_error.h"
#include "console/file_channel.h"
#include "support/file_bytes.h"
#include "support/scripted_rig.h"

namespace {

using namespace figgleberry;

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr char kEndOfFileMark = 26;
constexpr std::size_t kLookBack = 128;
constexpr std::string_view kFileName = "FUZZ.DAT";

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// A memory-backed folder where there is one: every append ends in an fsync.
const std::filesystem::path& folder() {
    static const testing::TemporaryFolder made(std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "");
    return made.path();
}

std::filesystem::path filePath() {
    return folder() / std::string(kFileName);
}

bool raisesPastEnd(FileChannel& file, std::string& line) {
    try {
        line = file.readLine();
        return false;
    } catch (const DeviceError& error) {
        check(error.number() == ErrorNumber::InputPastEndOfFile);
        return true;
    }
}

// The printout's loop: a left line after each end test, then a right line without one.
std::vector<std::string> readAsThePrintoutDoes(std::size_t size) {
    VirtualClock clock;
    FileChannel file(folder(), clock);
    file.openForInput(kFileName);
    std::vector<std::string> lines;
    std::size_t reads = 0;
    while (!file.atEnd()) {
        std::string line;
        check(!raisesPastEnd(file, line));
        lines.push_back(line);
        const bool atEnd = file.atEnd();
        const bool raised = raisesPastEnd(file, line);
        check(raised == atEnd);
        if (!raised) {
            lines.push_back(line);
        }
        reads += 2;
        check(reads <= size + 1);
    }
    std::string line;
    check(raisesPastEnd(file, line));
    file.close();
    return lines;
}

// A line holds no line end of any kind, no byte 0 and no byte 26.
void checkLineBytes(const std::string& line) {
    for (const char byte : line) {
        check(byte != 0 && byte != kEndOfFileMark && byte != kCarriageReturn && byte != kLineFeed);
    }
}

// Walks the file as far as its first byte 26: each line's bytes with 0s in between, then a
// carriage return or a line feed (with the other one right behind it), unless the text ends there.
void checkAccountsForInput(std::string_view input, const std::vector<std::string>& lines) {
    const std::string_view text = input.substr(0, input.find(kEndOfFileMark));
    std::size_t at = 0;
    const auto skipZeros = [&] {
        while (at < text.size() && text[at] == 0) {
            ++at;
        }
    };
    for (std::size_t index = 0; index < lines.size(); ++index) {
        checkLineBytes(lines[index]);
        for (const char byte : lines[index]) {
            skipZeros();
            check(at < text.size() && text[at] == byte);
            ++at;
        }
        skipZeros();
        if (at == text.size()) {
            check(index + 1 == lines.size());
            return;
        }
        check(text[at] == kCarriageReturn || text[at] == kLineFeed);
        const char partner = text[at] == kCarriageReturn ? kLineFeed : kCarriageReturn;
        ++at;
        if (at < text.size() && text[at] == partner) {
            ++at;
        }
    }
    check(at == text.size());
}

void checkAppend(std::string_view old, std::uint8_t lengthSeed) {
    // Up to 640 bytes, so that some lines fill the 512-byte buffer more than once.
    std::string line;
    for (int copy = 0; copy <= lengthSeed % 80; ++copy) {
        line += " 7 + 5 =";
    }
    testing::writeBytes(filePath(), old);
    VirtualClock clock;
    FileChannel file(folder(), clock);
    file.openForAppend(kFileName);
    file.printLine(line);
    file.close();

    const std::size_t tail = old.size() > kLookBack ? old.size() - kLookBack : 0;
    const std::string_view kept = old.substr(0, old.find(kEndOfFileMark, tail));
    const bool lastLineEnded = kept.empty() || kept.back() == kCarriageReturn || kept.back() == kLineFeed;
    const std::string expected = std::string(kept) + (lastLineEnded ? "" : "\r\n") + line + "\r\n";
    check(testing::readBytes(filePath()) == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    testing::writeBytes(filePath(), input);
    checkAccountsForInput(input, readAsThePrintoutDoes(size));
    checkAppend(input, size > 0 ? data[0] : 0);
    return 0;
}
