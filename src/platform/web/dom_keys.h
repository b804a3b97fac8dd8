#pragma once

#include <string>
#include <string_view>

namespace figgleberry {

// The modifiers a browser reports with a key.
struct DomModifiers {
    bool control = false;
    bool alt = false;
};

// The key queue entry of a browser's keydown, from its `key` value, mapped as the desktop window
// maps its keys: one code page 437 character, Enter 13, Esc 27, Backspace 8, Tab 9, 0 and the PC
// scan code for the cursor block and the function keys, 1 to 26 for Ctrl and a letter, and
// nothing for a modifier alone, a dead key or a character the code page lacks. With Num Lock off
// the browser already names the keypad's keys after the cursor block.
std::string entryOfDomKey(std::string_view key, DomModifiers modifiers);

}  // namespace figgleberry
