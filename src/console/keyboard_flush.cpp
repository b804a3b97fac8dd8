#include "console/keyboard_flush.h"

namespace figgleberry {

void flushKeyboard(Console& console) {
    while (!console.pollKey().empty()) {
    }
}

}  // namespace figgleberry
