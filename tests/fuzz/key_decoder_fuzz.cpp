// Arbitrary terminal input: every entry the decoder produces is one the key queue can hold, and
// the same bytes decode to the same entries however they are split into reads, as long as no
// sequence takes longer than the Esc timeout to arrive (reads come 1 ms apart here, and no
// sequence is longer than 32 bytes).
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace {

using namespace figgleberry;
using std::chrono::milliseconds;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

std::vector<std::string> decodeInReads(std::string_view bytes, std::string_view splits) {
    KeyDecoder decoder;
    std::vector<std::string> entries;
    std::size_t position = 0;
    std::size_t split = 0;
    int time = 0;
    while (position < bytes.size()) {
        // Splits of 1 to 8 bytes, chosen by the fuzzer; one read of everything when it gives none.
        const std::size_t length =
            splits.empty() ? bytes.size() : 1 + static_cast<unsigned char>(splits[split++ % splits.size()]) % 8;
        decoder.feed(bytes.substr(position, length), milliseconds(time));
        position += length;
        time += 1;
        while (auto key = decoder.take()) entries.push_back(key->entry);
    }
    decoder.expire(milliseconds(time) + KeyDecoder::kEscapeTimeout);
    while (auto key = decoder.take()) entries.push_back(key->entry);
    check(!decoder.deadline().has_value());
    return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The first byte says how much of the rest describes the splits.
    const std::size_t splitBytes = size == 0 ? 0 : std::min<std::size_t>(data[0] % 16, size - 1);
    const std::string_view splits = input.substr(size == 0 ? 0 : 1, splitBytes);
    const std::string_view bytes = input.substr(size == 0 ? 0 : 1 + splitBytes);

    const std::vector<std::string> whole = decodeInReads(bytes, {});
    for (const std::string& entry : whole) {
        const bool character = entry.size() == 1 && entry[0] != '\0';
        const bool extended = entry.size() == 2 && entry[0] == '\0';
        check(entry.empty() || character || extended);
    }
    check(decodeInReads(bytes, splits) == whole);
    return 0;
}
