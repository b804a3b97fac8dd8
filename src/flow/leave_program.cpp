/*
 * Both ways out of a user's session end in a throw, so that control unwinds from any depth of
 * calls to runProgram or beyond.
 */
#include "flow/leave_program.h"

#include "board/information_screen.h"
#include "program/control_flow.h"

namespace figgleberry {

void leaveProgram(Program& program) {
    showInformationScreen(program.console, program.origin);
    Console& console = program.console;
    console.clear();
    program.closeAllChannels();
    console.setColor(7, 0);
    console.setWidth(80);
    console.present();
    program.speaker.reset();
    throw ProgramExit{0, {}};
}

void changeUser(Program& program) {
    resetProgramState(program);
    // The state must already be reset here, because the handler in runProgram only loops.
    throw RestartRequested{};
}

}  // namespace figgleberry
