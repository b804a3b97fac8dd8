#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace figgleberry::testing {

// A file's whole contents, byte for byte (empty when it cannot be read).
std::string readBytes(const std::filesystem::path& path);
// Makes `path` hold exactly `bytes`.
void writeBytes(const std::filesystem::path& path, std::string_view bytes);
// The names of everything in a folder.
std::set<std::string> namesIn(const std::filesystem::path& folder);

}  // namespace figgleberry::testing
