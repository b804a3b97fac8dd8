#include "flow/start_up.h"

#include <array>

#include "console/screen_text.h"
#include "flow/control_flow.h"
#include "flow/entry_field.h"
#include "flow/main_menu.h"
#include "quiz/problems.h"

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
    drawScreenTexts(program.console, kGreeting);
    readEntryField(program, NameField);
}

void startUp(Program& program) {
    Console& console = program.console;
    buildDivisionTable(program.state);
    console.clear();
    console.setWidth(40);
    seedRandomSource(program, console.timeOfDay());
    console.sleep(1);
    flushKeyboard(program);
    greetUser(program);
    mainMenuLoop(program);
}

void runProgram(Program& program) {
    while (true) {
        try {
            startUp(program);
        } catch (const RestartRequested&) {
            // GameState was reset by whoever asked for the restart; start over from the top.
        }
    }
}

}  // namespace figgleberry
