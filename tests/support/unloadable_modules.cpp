/*
 * Writes a text file through a temporary stream, closed before the return, and pairs it with a
 * path it never creates.
 */
#include "support/unloadable_modules.h"

#include <fstream>

namespace figgleberry::testing {

std::vector<std::filesystem::path> unloadableModules(const TemporaryFolder& folder, const std::string& name) {
    const auto notALibrary = folder.path() / name;
    std::ofstream(notALibrary) << "not a shared object\n";
    return {folder.path() / ("missing-" + name), notALibrary};
}

}  // namespace figgleberry::testing
