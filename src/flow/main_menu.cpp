/*
 * Shows the menu and runs the activity for the letter typed, in an endless loop. The prompt leaves
 * its answer in the program's state, and dispatch tries it first as a quiz operation, then as one
 * of the other entries. An activity that returns leads back to a freshly drawn menu, while leaving
 * happens through exceptions.
 */
#include "flow/main_menu.h"

#include <array>
#include <cctype>

#include "board/erasers.h"
#include "board/faces.h"
#include "board/information_screen.h"
#include "board/title_line.h"
#include "console/screen_text.h"
#include "flow/leave_program.h"
#include "program/entry_field.h"
#include "program/operation.h"
#include "quiz/quiz_loop.h"
#include "records/print_menu.h"
#include "records/user_file.h"

namespace figgleberry {
namespace {

// "ultiplication" mends the misspelling the menu once had: this screen teaches children.
constexpr std::array kMainMenu{
    ScreenText{4, 5, 15, 2, "ddition"},
    ScreenText{5, 5, 15, 2, "ubtraction"},
    ScreenText{6, 5, 15, 2, "ultiplication"},
    ScreenText{7, 5, 15, 2, "ivision"},
    ScreenText{9, 5, 15, 2, "nformation"},
    ScreenText{10, 5, 15, 2, "rint"},
    ScreenText{11, 5, 15, 2, "hange User"},
    ScreenText{12, 5, 15, 2, "mpty Your File"},
    ScreenText{4, 4, 14, 2, "A"},
    ScreenText{5, 4, 14, 2, "S"},
    ScreenText{6, 4, 14, 2, "M"},
    ScreenText{7, 4, 14, 2, "D"},
    ScreenText{9, 4, 11, 2, "I"},
    ScreenText{10, 4, 11, 2, "P"},
    ScreenText{11, 4, 11, 2, "C"},
    ScreenText{12, 4, 11, 2, "E"},
};

void dispatch(Program& program, char letter) {
    if (const auto operation = operationForLetter(letter)) {
        runQuiz(program, *operation);
        return;
    }
    switch (std::toupper(static_cast<unsigned char>(letter))) {
        case 'E': emptyUserFile(program); break;
        case 'P': runPrintMenu(program); break;
        // No break is needed: changeUser throws and does not return.
        case 'C': changeUser(program);
        case 'I':
            clearBoard(program.console);
            showInformationScreen(program.console, program.origin);
            drawTitleLine(program.console);
            break;
        // An unknown letter does nothing, and the loop simply asks again.
        default: break;
    }
}

}  // namespace

void drawMainMenu(Program& program) {
    // The table holds each word without its initial, which is a separate entry one column to the
    // left in another colour: "A" at column 4 and "ddition" at column 5 read as one word.
    drawScreenTexts(program.console, kMainMenu);
}

void mainMenuLoop(Program& program) {
    while (true) {
        drawMainMenu(program);
        drawFace(program.console, SmileFace);
        promptForLetter(program, MenuLetterField);
        // front() needs at least one character, so promptForLetter must not return with menuChoice
        // empty.
        dispatch(program, program.state.menuChoice.front());
    }
}

}  // namespace figgleberry
