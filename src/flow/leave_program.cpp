#include "flow/leave_program.h"

#include "board/information_screen.h"
#include "flow/control_flow.h"

namespace figgleberry {

void leaveProgram(Program& program) {
    showInformationScreen(program);
    Console& console = program.console;
    console.clear();
    program.closeAllChannels();
    console.setColor(7, 0);
    console.setWidth(80);
    console.present();
    program.speaker.reset();
    throw ProgramExit{0, {}};
}

void resetProgramState(Program& program) {
    program.console.setColor(7, 0);
    program.state = GameState{};
    program.speaker.reset();
    program.closeAllChannels();
}

void changeUser(Program& program) {
    resetProgramState(program);
    throw RestartRequested{};
}

}  // namespace figgleberry
