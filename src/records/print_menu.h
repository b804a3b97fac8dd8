#pragma once

#include "program/operation.h"
#include "program/program.h"

namespace figgleberry {

// The print menu: a worksheet of one operation, or the list of missed problems, over and over
// until Esc goes back to the main menu (with quitRequested 0 and the Board clear). A printer
// that fails brings the child back here through the error handler, with the Board cleared.
void runPrintMenu(Program& program);
void drawPrintMenu(Program& program);

// Asks the highest number and prints one worksheet of 25 problems; Esc at the question prints
// nothing. quitRequested is 0 and the Board clear afterwards.
void printWorksheet(Program& program, Operation operation);
// Prints the user file, two of its lines to a row.
void printMissedProblems(Program& program);

}  // namespace figgleberry
