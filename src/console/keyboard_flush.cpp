#include "console/keyboard_flush.h"

namespace figgleberry {

void flushKeyboard(Console& console) {
    while (!console.pollKey().empty()) {
    }
    // A key typed before the flush is thrown away even if it has not been decided yet.
    console.discardHeldKey();
}

}  // namespace figgleberry
