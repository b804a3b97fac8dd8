#pragma once

#include <string>

namespace figgleberry {

// How the game was started, as far as its help tells: where its guide (README.md) is, and
// whether the user files are in the home folder the game went to by itself, as it does when
// started from the desktop menu.
struct GameOrigin {
    enum class Guide { Unknown, InTheSources, Installed };

    Guide guide = Guide::Unknown;
    std::string installedGuideFolder;  // with Installed: the folder of README.md, ending in '/'
    bool filesAtHome = false;
};

}  // namespace figgleberry
