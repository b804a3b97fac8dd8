#pragma once

#include <string>
#include <string_view>

#include "program/operation.h"
#include "program/program.h"

namespace figgleberry {

// The parts every printout shares. A page line holds at most 76 characters, so the printer's
// automatic line end at 80 never breaks one.

// The column where a row's right side starts.
inline constexpr int kRightColumn = 42;
// The reminder line's own text: exactly 62 characters, so that the date ends in column 76
// whatever the wording.
inline constexpr std::string_view kReminderText = "Name: ________________________________                  Date: ";
static_assert(kReminderText.size() == 62);

// Page lines 1 to 5: two blank lines, the title and its underline from column 33, a blank line.
void printTitleHeader(Program& program);
// Page lines 6 and 7: the reminder text and the date from column 5, then 72 dashes under them.
void printReminderHeader(Program& program);
// Five blanks and the line end: a line the printer feeds however it treats an empty one.
void printBlankLine(Program& program);
// The problem of `side` as on paper, " 7 + 5 =", without a line end; the answer is never printed.
void printProblem(Program& program, Operation operation, ProblemSide side);

// A line of the user file as it may go to paper: a file edited by hand may hold form feeds,
// escapes and other control bytes that would steer the printer, so each becomes a blank.
std::string printableLine(std::string_view line);

}  // namespace figgleberry
