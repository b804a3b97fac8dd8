#include "records/print_menu.h"

#include <array>

#include "board/erasers.h"
#include "board/faces.h"
#include "console/device_error.h"
#include "console/screen_text.h"
#include "program/entry_field.h"
#include "records/error_handler.h"

namespace figgleberry {
namespace {

// "ultiplication" mends the misspelling this menu once had, as on the main menu.
constexpr std::array kPrintMenu{
    ScreenText{4, 4, 10, 2, "Print 25 Problems"},
    ScreenText{11, 4, 10, 2, "Or Print"},
    ScreenText{6, 5, 15, 2, "ddition"},
    ScreenText{7, 5, 15, 2, "ubtraction"},
    ScreenText{8, 5, 15, 2, "ultiplication"},
    ScreenText{9, 5, 15, 2, "ivision"},
    ScreenText{13, 5, 15, 2, "roblems you've missed"},
    ScreenText{6, 4, 14, 2, "A"},
    ScreenText{7, 4, 14, 2, "S"},
    ScreenText{8, 4, 14, 2, "M"},
    ScreenText{9, 4, 14, 2, "D"},
    ScreenText{13, 4, 11, 2, "P"},
};

enum class AfterChoice { StayInMenu, LeaveMenu };

AfterChoice dispatch(Program& program) {
    GameState& state = program.state;
    const char letter = state.printChoice.empty() ? '\0' : state.printChoice.front();
    // A worksheet letter wins over Esc, so "A" then Esc still shows the worksheet's question.
    if (const auto operation = operationForLetter(letter)) {
        printWorksheet(program, *operation);
        return AfterChoice::StayInMenu;
    }
    if (state.quitRequested == 1) {
        state.quitRequested = 0;
        clearBoard(program.console);
        return AfterChoice::LeaveMenu;
    }
    if (letter == 'P' || letter == 'p') {
        printMissedProblems(program);
    }
    return AfterChoice::StayInMenu;
}

}  // namespace

void drawPrintMenu(Program& program) {
    drawScreenTexts(program.console, kPrintMenu);
}

void runPrintMenu(Program& program) {
    // Coming from the main menu or back from a printer error the Board is cleared; after a
    // printout or an unlisted letter the menu is drawn over what the screen shows.
    bool clearFirst = true;
    while (true) {
        try {
            if (clearFirst) {
                clearBoard(program.console);
            }
            drawFace(program.console, LaughFace);
            drawPrintMenu(program);
            promptForLetter(program, PrintLetterField);
            if (dispatch(program) == AfterChoice::LeaveMenu) {
                return;
            }
            clearFirst = false;
        } catch (const DeviceError& error) {
            handleError(program, error, ResumePoint::PrintMenu);
            clearFirst = true;
        }
    }
}

}  // namespace figgleberry
