#pragma once

#include <filesystem>
#include <string>

namespace figgleberry {

// A shared library of the game's own, built with it and loaded with dlopen when its part of the
// game is first needed: a session that never needs it never maps it, nor the system libraries it
// stands on. Only the full path given is tried, never a search path.
class SharedModule {
public:
    enum class OnRelease {
        Unload,      // the module's code is done with when this object is
        KeepLoaded,  // threads or objects of the module may outlive this object
    };

    // Loads `path` and looks up the function named `entry` in it; loaded() tells whether both worked.
    SharedModule(const std::filesystem::path& path, const char* entry, OnRelease onRelease);
    ~SharedModule();
    SharedModule(const SharedModule&) = delete;
    SharedModule& operator=(const SharedModule&) = delete;

    bool loaded() const { return entry_ != nullptr; }
    // The entry as the function it is; only when loaded().
    template <typename Function>
    Function* entry() const {
        return reinterpret_cast<Function*>(entry_);
    }
    // Why the module could not be loaded, for a message; empty when it was.
    const std::string& failure() const { return failure_; }

private:
    void* library_ = nullptr;
    void* entry_ = nullptr;
    OnRelease onRelease_;
    std::string failure_;
};

}  // namespace figgleberry
