// The game in a web browser. The page has mounted the browser's storage on the user files' folder
// and got the child's start gesture before it calls main.

#include <filesystem>
#include <string>

#include "console/device_error.h"
#include "console/devices.h"
#include "flow/start_up.h"
#include "platform/glyphs/cp437_font.h"
#include "platform/web/browser_page.h"
#include "platform/web/browser_printer.h"
#include "platform/web/page_bridge.h"
#include "platform/web/web_clock.h"
#include "platform/web/web_tone_player.h"
#include "program/control_flow.h"
#include "program/program.h"

namespace {

using namespace figgleberry;

// Where the page keeps the user files (the storage's mount) and the glyphs the build picked out of
// Debian's Unifont.
constexpr const char* kFilesFolder = "/figgleberry";
constexpr const char* kGlyphFile = "/glyphs/unifont-cp437.hex";

// Leaves only by an exception.
[[noreturn]] void play() {
    WebClock clock;
    WebTonePlayer tones(clock, figgleberry_sound_rate());
    BrowserPrinter printer;
    BrowserPage page(loadUnifont({kGlyphFile}));
    Program program(Devices{page, page, clock, kFilesFolder, printer, tones});
    program.origin.guide = GameOrigin::Guide::Website;
    runProgram(program);
}

}  // namespace

int main() {
    std::string message;
    int status = 0;
    try {
        play();
    } catch (const ProgramExit& exit) {
        message = exit.message;
        status = exit.status;
    } catch (const DeviceError& error) {
        message = std::string("figgleberry: ") + error.what();
        status = 1;
    } catch (const std::exception& error) {
        message = std::string("figgleberry: ") + error.what();
        status = 1;
    }
    figgleberry_goodbye(message.c_str());
    return status;
}
