// A child's missed problems printed for the teacher's page, by the game's own print menu code: the
// page puts the child's file in this program's folder, and the printout reaches the page the way
// the game's does, through the browser's printer. No board is shown and nobody types here, so
// the headless devices stand in for them; the date on the page is the machine's, as in the game.

#include <emscripten.h>

#include <chrono>
#include <optional>
#include <string>

#include "console/device_error.h"
#include "console/devices.h"
#include "platform/keyboard.h"
#include "platform/scripted/scripted_display.h"
#include "platform/scripted/scripted_tone_player.h"
#include "platform/scripted/virtual_clock.h"
#include "platform/system/system_clock.h"
#include "platform/web/browser_printer.h"
#include "program/control_flow.h"
#include "program/program.h"
#include "records/error_handler.h"
#include "records/print_menu.h"

namespace {

using namespace figgleberry;

// Where the page writes the child's file.
constexpr const char* kFilesFolder = "/class";

// Nobody types here. A wait with a limit passes with no key; a wait for a key however long (the
// stop after an error has one, to let its message be read) ends at once with Enter.
class NobodyAtTheKeys : public Keyboard {
public:
    explicit NobodyAtTheKeys(VirtualClock& clock) : clock_(clock) {}

    std::optional<KeyPress> nextKey(std::optional<std::chrono::nanoseconds> timeout) override {
        if (!timeout) {
            return KeyPress{"\r"};
        }
        clock_.sleepFor(*timeout);
        return std::nullopt;
    }

private:
    VirtualClock& clock_;
};

std::string printMissed(const char* fileName) {
    SystemClock machine;
    // The notices' pauses pass at once on the virtual clock; its date is today's.
    VirtualClock clock(machine.localTime());
    ScriptedDisplay display(clock);
    NobodyAtTheKeys keyboard(clock);
    ScriptedTonePlayer tones(clock);
    BrowserPrinter printer;
    Program program(Devices{display, keyboard, clock, kFilesFolder, printer, tones});
    installErrorHandler(program);
    program.state.userFileName = fileName;
    try {
        printMissedProblems(program);
    } catch (const ProgramExit& exit) {
        return exit.message;
    } catch (const DeviceError& error) {
        return error.what();
    }
    return {};
}

}  // namespace

// Prints `fileName` from the folder: empty on success, else why it could not be printed.
extern "C" EMSCRIPTEN_KEEPALIVE const char* figgleberry_print_missed(const char* fileName) {
    static std::string failure;
    failure = printMissed(fileName);
    return failure.c_str();
}
