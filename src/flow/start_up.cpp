/*
 * Carries the program from its first screen to its exit, using exceptions for control. runProgram
 * calls startUp, which prepares state and screen, greets the user and enters the menu loop, from
 * which there is no normal return. A restart unwinds to the outer loop and begins again, while
 * ProgramExit passes through to the caller.
 */
#include "flow/start_up.h"

#include <array>

#include "board/erasers.h"
#include "board/faces.h"
#include "board/frame.h"
#include "board/opening_animation.h"
#include "board/title_line.h"
#include "console/keyboard_flush.h"
#include "console/screen_text.h"
#include "flow/leave_program.h"
#include "flow/main_menu.h"
#include "program/control_flow.h"
#include "program/entry_field.h"
#include "program/problems.h"
#include "records/error_handler.h"
#include "records/user_file.h"

namespace figgleberry {
namespace {

constexpr std::array kGreeting{
    ScreenText{4, 4, 10, 2, "HI!"},
    ScreenText{6, 4, 15, 2, "My name is"},
    ScreenText{7, 4, 15, 2, "Nimbo Slatewhisk,"},
    ScreenText{8, 4, 15, 2, "but you can"},
    ScreenText{9, 4, 15, 2, "call me Nimbo."},
    ScreenText{11, 4, 15, 2, "All my friends do."},
    ScreenText{15, 4, 15, 2, "What is your first name?"},
};

}  // namespace

void greetUser(Program& program) {
    drawFace(program.console, LaughFace);
    drawScreenTexts(program.console, kGreeting);
    readEntryField(program, NameField);
    createUserFile(program);
}

// All of this runs again after each restart, so every step added here must bear being repeated on
// the same Program.
void startUp(Program& program) {
    Console& console = program.console;
    installErrorHandler(program);
    buildDivisionTable(program.state);
    console.clear();
    // The game's screens use 40 columns; leaveProgram sets 80 again on the way out.
    console.setWidth(40);
    seedRandomSource(program, console.timeOfDay());
    drawFrame(program.console);
    drawTitleLine(program.console);
    console.sleep(1);
    // Keys pressed during the pause are dropped before the animation and the name entry begin.
    flushKeyboard(program.console);
    playOpeningAnimation(program);
    greetUser(program);
    clearBoard(program.console);
    mainMenuLoop(program);
}

void runProgram(Program& program) {
    while (true) {
        // The nesting order matters, because a catch clause does not catch what a sibling clause
        // throws. A DeviceError from leaveProgram must reach the middle level, and a
        // RestartRequested from handleError the outer one; with all three clauses on one try, both
        // would escape the loop.
        try {
            try {
                try {
                    startUp(program);
                } catch (const LeaveRequested&) {
                    // Within the device-error handling: a device error while leaving is handled as before.
                    leaveProgram(program);
                }
            } catch (const DeviceError& error) {
                // Nothing resumes here: the handler restarts (RestartRequested) or stops the program.
                handleError(program, error, ResumePoint::StartUpLoop);
            }
        } catch (const RestartRequested&) {
            // GameState was reset by whoever asked for the restart; start over from the top.
        }
    }
}

}  // namespace figgleberry
