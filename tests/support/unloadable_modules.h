#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/scripted_rig.h"

namespace figgleberry::testing {

// Two modules of `name` that cannot be loaded, made in `folder`: one missing, one that is no
// shared object.
std::vector<std::filesystem::path> unloadableModules(const TemporaryFolder& folder, const std::string& name);

}  // namespace figgleberry::testing
