#pragma once

namespace figgleberry {

// Where the information screen sends a family for help and says the records are kept: the README
// in the folder the game came in, or, in a web browser, the site's own help page and the browser.
enum class HelpPlace { GameFolder, Website };

}  // namespace figgleberry
