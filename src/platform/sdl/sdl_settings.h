#pragma once

namespace figgleberry {

// SDL's settings for this process: nothing on the terminal from SDL's log, the signals left to
// the game, and the game's name at the sound server. Made by whichever of the game's modules
// starts SDL: the window, on the program's thread, or in a terminal the sound module, whose
// thread is then SDL's only user. SDL's hints are not made for two threads at once.
void applySdlSettings();

}  // namespace figgleberry
