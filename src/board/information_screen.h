#pragma once

#include "console/console.h"
#include "program/game_origin.h"

namespace figgleberry {

// The credits: who made the game, where to find help, where the missed problems are kept and how
// to leave, with the laughing face, until a key is pressed (that key is thrown away). Leaves the
// Board cleared and the maker's line on row 23; a caller that goes on draws the title line again.
// The help names the places of the guide and the user files for the way the game was started.
void showInformationScreen(Console& console, const GameOrigin& origin);

}  // namespace figgleberry
