/*
 * Asks for the highest number: the texts and the face are drawn first, then the entry field takes
 * over, and the Board is wiped when it returns.
 */
#include "board/highest_number_question.h"

#include <array>

#include "board/erasers.h"
#include "board/faces.h"
#include "console/screen_text.h"
#include "program/entry_field.h"

namespace figgleberry {
namespace {

constexpr std::array kQuizOpening{
    ScreenText{5, 5, 15, 2, "This quiz "},
    ScreenText{6, 5, 15, 2, "will have "},
    ScreenText{7, 5, 10, 2, "   25     "},
    ScreenText{8, 5, 15, 2, "questions."},
};
constexpr ScreenText kEnterANumber{17, 8, 8, 2, "  (Enter a number 1 - 9)"};

// A short name leaves room for the longer question.
constexpr std::size_t kShortNameLetters = 5;

void askForTheHighestNumber(Program& program) {
    Console& console = program.console;
    // Up to 5 letters and the comma fill at most columns 3 to 8, so the 28-character question runs
    // from column 9 to 36. Longer names start at column 5 and get the 20-character question at
    // column 17, which also ends at 36.
    const bool shortName = program.state.userName.size() <= kShortNameLetters;
    console.setColor(10, 2);
    console.locate(15, shortName ? 3 : 5);
    console.printLine(program.state.userName + ",");
    console.setColor(15, 2);
    console.locate(15, shortName ? 9 : 17);
    console.printLine(shortName ? "what's the highest you know?" : "how high can you go?");
}

}  // namespace

void askHighestNumber(Program& program) {
    drawScreenTexts(program.console, kQuizOpening);
    askForTheHighestNumber(program);
    drawScreenTexts(program.console, {&kEnterANumber, 1});
    program.console.setColor(15, 2);
    drawFace(program.console, SmileFace);
    readEntryField(program, HighestNumberField);
    // Runs after Esc too; quitRequested is left for the caller to look at.
    clearBoard(program.console);
}

}  // namespace figgleberry
