#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string_view>

#include "console/device_error.h"
#include "console/devices.h"
#include "flow/control_flow.h"
#include "flow/program.h"
#include "flow/start_up.h"
#include "platform/audio/open_tone_output.h"
#include "platform/printer/device_port.h"
#include "platform/printer/spooler_port.h"
#include "platform/system/system_clock.h"
#include "platform/terminal/terminal_backend.h"
#include "platform/termination.h"

namespace {

using namespace figgleberry;

constexpr std::string_view kUsage = "usage: figgleberry [--help | --version]\n";

constexpr std::string_view kHelp =
    "Figgleberry, an arithmetic drill game for young children.\n"
    "\n"
    "Start it without arguments in a terminal of at least 40 x 24 characters. Nimbo asks for a\n"
    "first name; then a letter chooses an activity. Type answers with the digit keys, take a\n"
    "key back with Backspace, confirm with Enter. Esc leaves a quiz, or the game at the menu.\n"
    "Each player's missed problems are kept in NAME.DAT in the folder the game was started from.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

// The screen and keyboard the game runs on; one backend provides both.
struct Frontend {
    std::unique_ptr<Display> display;  // owns the backend
    Keyboard* keyboard = nullptr;
};

template <class Backend>
Frontend frontendOf(std::unique_ptr<Backend> backend) {
    Keyboard* keyboard = backend.get();
    return Frontend{std::move(backend), keyboard};
}

Frontend openFrontend() {
    return frontendOf(std::make_unique<TerminalBackend>());
}

// PRINTER naming a printer device of this machine prints to it directly; anything else is a
// print queue, found the way lp finds it.
std::unique_ptr<PrinterPort> openPrinterPort() {
    const char* printer = std::getenv("PRINTER");
    std::error_code ignored;
    if (printer != nullptr && std::filesystem::is_character_file(printer, ignored)) {
        return std::make_unique<DevicePort>(printer);
    }
    return std::make_unique<SpoolerPort>();
}

int answerArguments(int argc, char** argv) {
    const std::string_view argument = argv[1];
    if (argc == 2 && argument == "--help") {
        std::cout << kHelp;
        return 0;
    }
    if (argc == 2 && argument == "--version") {
        std::cout << "figgleberry " << FIGGLEBERRY_VERSION << '\n';
        return 0;
    }
    std::cerr << "figgleberry: unknown argument '" << argument << "'\n" << kUsage;
    return 2;
}

// Leaves only by an exception; the frontend is restored by the time main sees it.
[[noreturn]] void play() {
    SystemClock clock;
    const std::unique_ptr<ToneOutput> tones = openToneOutput(clock);
    const std::unique_ptr<PrinterPort> printer = openPrinterPort();
    Frontend frontend = openFrontend();
    Program program(
        Devices{*frontend.display, *frontend.keyboard, clock, std::filesystem::current_path(), *printer, *tones});
    runProgram(program);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        return answerArguments(argc, argv);
    }
    try {
        play();
    } catch (const ProgramExit& exit) {
        if (!exit.message.empty()) {
            std::cerr << exit.message << '\n';
        }
        return exit.status;
    } catch (const TerminationRequested&) {
        return 0;
    } catch (const DeviceError& error) {
        std::cerr << "figgleberry: " << error.what() << '\n';
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "figgleberry: " << error.what() << '\n';
        return 1;
    }
}
