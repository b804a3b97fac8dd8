#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/device_error.h"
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

// A missed problem on its way into the user file, for a reaction that the child must see before
// any notice about the file. Made as the answer is judged: the line is written and on the disk
// before anything of the reaction shows, and a failure is kept instead of raised. A file that
// another program holds is not waited for here: `waitForTheFile`, after the reaction's wait,
// tries again for what is left of the patience counted from the judging, so the wait runs while
// the reaction shows. `raiseAnyFailure` then raises what went wrong.
class MissedProblemEntry {
public:
    MissedProblemEntry(Program& program, Operation operation, std::int16_t first, std::int16_t second);

    void waitForTheFile();
    void raiseAnyFailure() const;

private:
    void append(std::chrono::nanoseconds lockPatience);

    Program& program_;
    Operation operation_;
    std::int16_t first_;
    std::int16_t second_;
    std::chrono::nanoseconds judged_;
    bool heldByAnother_ = false;
    std::optional<DeviceError> failure_;
};

// Empty Your File: the sweep notice, the file deleted and made again empty, the all-done notice.
void emptyUserFile(Program& program);

// Opens the user file for reading on channel 2; the caller reads it line by line and closes it.
void openMissedProblems(Program& program);

}  // namespace figgleberry
