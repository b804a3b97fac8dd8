#pragma once

#include "console/console.h"

namespace figgleberry {

// The framed messages drawn over the middle of the Board with a black drop shadow. The first
// three are short and stay about a second; the two device-error notices stay until a key.
enum class NoticeBox { Printing, Sweep, AllDone, PrinterNotResponding, WriteProtected };

// Draws the notice over whatever the Board shows (nothing is saved), waits, and throws away every
// typed key, including the one that ended the wait. The colour is left at 0 on 2.
void showNotice(Console& console, NoticeBox kind);

}  // namespace figgleberry
