/*
 * Reads and writes whole files as raw bytes and lists the names directly inside a folder, without
 * descending.
 */
#include "support/file_bytes.h"

#include <fstream>
#include <iterator>

namespace figgleberry::testing {

std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // These iterators skip no blanks, and a stream that failed to open is at its end at once,
    // giving an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

}  // namespace figgleberry::testing
