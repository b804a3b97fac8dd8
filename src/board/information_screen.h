#pragma once

#include "console/console.h"
#include "program/help_place.h"

namespace figgleberry {

// The credits: who made the game, where to find help, where the missed problems are kept and how
// to leave, with the laughing face, until a key is pressed (that key is thrown away). Leaves the
// Board cleared and the maker's line on row 23; a caller that goes on draws the title line again.
// `help` chooses the lines that say where help is and where the records are kept.
void showInformationScreen(Console& console, HelpPlace help = HelpPlace::GameFolder);

}  // namespace figgleberry
