#pragma once

#include "platform/screen_buffer.h"

namespace figgleberry {

// Porting seam for the screen. A backend shows the Console's cell grid: each cell's code page
// 437 glyph in its attribute's colours, foregrounds with bit 7 blinking, no visible cursor.
// present() is called whenever the program is about to wait or poll, never once per character;
// a backend should send only the cells that changed since the last call.
class Display {
public:
    virtual ~Display() = default;
    virtual void present(const ScreenBuffer& screen) = 0;
};

}  // namespace figgleberry
