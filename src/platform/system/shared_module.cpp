#include "platform/system/shared_module.h"

#include <dlfcn.h>

namespace figgleberry {
namespace {

#ifdef FIGGLEBERRY_KEEP_MODULES_MAPPED
// The leak checker names where a block came from by the library its allocation was made in, at
// the program's end: once unloaded, SDL's known leaks (tests/lsan_suppressions.txt) could no
// longer be told from the game's own. Under the sanitizers a module's pages stay mapped.
constexpr int kMapping = RTLD_NODELETE;
#else
constexpr int kMapping = 0;
#endif

}  // namespace

SharedModule::SharedModule(const std::filesystem::path& path, const char* entry, OnRelease onRelease)
    : onRelease_(onRelease) {
    library_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | kMapping);
    entry_ = library_ != nullptr ? dlsym(library_, entry) : nullptr;
    if (entry_ == nullptr) {
        const char* why = dlerror();
        failure_ = path.string() + ", which cannot be loaded: " + (why != nullptr ? why : "no reason given");
        if (library_ != nullptr) {
            dlclose(library_);
            library_ = nullptr;
        }
    }
}

SharedModule::~SharedModule() {
    if (library_ != nullptr && onRelease_ == OnRelease::Unload) {
        dlclose(library_);
    }
}

}  // namespace figgleberry
