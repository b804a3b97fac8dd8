#pragma once

#include <string>

namespace figgleberry {

// How the game was started, as far as its help tells: where its guide (README.md) is, and
// whether the user files are in the home folder the game went to by itself, as it does when
// started from the desktop menu. A game played as a web site has the site's help page for its
// guide and keeps the user files in the browser.
struct GameOrigin {
    enum class Guide { Unknown, InTheSources, Installed, Website };

    Guide guide = Guide::Unknown;
    std::string installedGuideFolder;  // with Installed: the folder of README.md, ending in '/'
    bool filesAtHome = false;
};

}  // namespace figgleberry
