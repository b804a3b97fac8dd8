#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "program/operation.h"
#include "program/program.h"

namespace figgleberry {

// The user file: one line per missed problem, " 7 + 5 =" and so on, kept in the order the
// problems were missed, across quizzes and runs, until the user empties it.

// The first eight characters of the name, as typed, followed by ".DAT".
std::string userFileNameFor(std::string_view userName);

// Sets userFileName from userName and makes sure the file exists; an existing file is left as it is.
void createUserFile(Program& program);

// Appends one line: first operand, the operation's file glyph, second operand, "=". The line is
// on the disk when this returns.
void logMissedProblem(Program& program, Operation operation, std::int16_t first, std::int16_t second);

// Empty Your File: the sweep notice, the file deleted and made again empty, the all-done notice.
void emptyUserFile(Program& program);

// Opens the user file for reading on channel 2; the caller reads it line by line and closes it.
void openMissedProblems(Program& program);

}  // namespace figgleberry
