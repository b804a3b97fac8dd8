/*
 * Draws an entry from a fixed table and prints it at that entry's own column.
 */
#include "quiz/praise.h"

#include "program/problems.h"

namespace figgleberry {

// Every column sets its text about column 30: "COOL!" fills 28 to 32, "HURRAY FOR YOU!" 23 to 37.
// A new text needs its column worked out the same way.
const std::array<Praise, 26> PraiseTable{{
    {"CORRECT!", 26},        {"TOO COOL!", 26},   {"COOL!", 28},
    {"VERY GOOD!", 25},      {"YES!", 28},        {"GREAT!", 27},
    {"GOOD JOB!", 26},       {"PERFECT!", 26},    {"GROOVY!", 27},
    {"FANTASTIC!", 25},      {"FAR OUT!", 26},    {"OUT'A SIGHT!", 24},
    {"SUPER!", 27},          {"TERRIFIC!", 26},   {"BRAVO!", 27},
    {"OUTSTANDING!", 24},    {"WOW!", 28},        {"WELL DONE!", 25},
    {"WAY TO GO!", 25},      {"HOW SMART!", 25},  {"BINGO!", 27},
    {"HURRAY FOR YOU!", 23}, {"NICE WORK!", 25},  {"LOOKING GOOD!", 24},
    {"KNEW YOU COULD!", 23}, {"YOU GOT IT!", 24},
}};

void showPraise(Program& program) {
    // The draw includes this bound, so it must stay one below the table's size.
    constexpr std::int16_t kLastPraise = 25;
    const Praise& praise = PraiseTable[static_cast<std::size_t>(drawOperand(program, kLastPraise))];
    Console& console = program.console;
    console.setColor(15, 2);
    console.locate(14, praise.column);
    console.printLine(praise.text);
}

}  // namespace figgleberry
