#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace figgleberry::testing {

// A file's whole contents, byte for byte (empty when it cannot be read).
std::string readBytes(const std::filesystem::path& path);
// Makes `path` hold exactly `bytes`.
void writeBytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace figgleberry::testing
