#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>

#include "console/devices.h"
#include "flow/start_up.h"
#include "platform/audio/open_tone_output.h"
#include "platform/printer/device_port.h"
#include "platform/printer/printing_module.h"
#include "platform/system/system_clock.h"
#include "platform/terminal/terminal_backend.h"
#include "platform/termination.h"
#include "platform/window/window_module.h"
#include "program/control_flow.h"
#include "program/program.h"
#include "program/version.h"

namespace {

using namespace figgleberry;

constexpr std::string_view kUsage = "usage: figgleberry [--window | --terminal | --help | --version]\n";

constexpr std::string_view kHelp =
    "Figgleberry, an arithmetic drill game for young children.\n"
    "\n"
    "Start it without arguments in a terminal of at least 40 x 24 characters. Nimbo asks for a\n"
    "first name; then a letter chooses an activity: A, S, M, D a quiz in addition, subtraction,\n"
    "multiplication or division, I the information screen, P the print menu, C another player,\n"
    "E empties the player's file. Type answers with the digit keys, take a key back with\n"
    "Backspace, confirm with Enter. Esc leaves a quiz, or the game at the menu.\n"
    "Each player's missed problems are kept in NAME.DAT in the folder the game was started from.\n"
    "\n"
    "Started from a terminal, the game plays in that terminal. Started with no terminal, as from the\n"
    "desktop menu, it opens a window of its own (F11 or Alt+Enter: full screen) and keeps the\n"
    "players' files in the home folder.\n"
    "\n"
    "  --window    play in a window of its own, with the files in the current folder\n"
    "  --terminal  play in this terminal\n"
    "  --help      show this text\n"
    "  --version   show the version\n"
    "\n"
    "Printing goes to the default printer; LPDEST or PRINTER names another print queue, and\n"
    "PRINTER=/dev/usb/lp0 a printer device of this computer.\n"
    "Exit status: 0 when the game ends, 1 when an error stopped it, 2 for a wrong argument,\n"
    "128+N when signal N ended it.\n"
    "\n"
    "More in the manual page, figgleberry(6), and in the guide, README.md.\n";

// The screen and keyboard the game runs on; one backend provides both, and the time its waits
// are measured in.
struct Frontend {
    std::unique_ptr<Display> display;  // owns the backend
    Keyboard* keyboard = nullptr;
    Clock* clock = nullptr;
    bool filesAtHome = false;  // the game went to the home folder for its user files
};

template <class Backend>
Frontend frontendOf(std::unique_ptr<Backend> backend, Clock& clock) {
    Keyboard* keyboard = backend.get();
    return Frontend{std::move(backend), keyboard, &clock};
}

// A terminal may be made too small to show the game, which then stands still in its time.
Frontend terminalFrontend(Clock& machine) {
    auto terminal = std::make_unique<TerminalBackend>(machine);
    Clock& shownTime = terminal->clock();
    return frontendOf(std::move(terminal), shownTime);
}

// This binary, found through /proc/self/exe: neither its current folder nor its environment can
// point it at another module or guide. Empty when it cannot be read. Read once, for the three
// modules and the guide alike.
const std::filesystem::path& thisBinary() {
    static const std::filesystem::path binary = [] {
        std::error_code unreadable;
        std::filesystem::path link = std::filesystem::read_symlink("/proc/self/exe", unreadable);
        return unreadable ? std::filesystem::path() : link;
    }();
    return binary;
}

// A module of the game lies where the build put it beside this binary.
std::filesystem::path besideThisBinary(const char* module) {
    const std::filesystem::path& binary = thisBinary();
    return binary.empty() ? binary : binary.parent_path() / module;
}

enum class DisplayChoice { Automatic, Terminal, Window };

bool startedInATerminal() {
    return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

// A game that plays in a window may have been started from the desktop's menu, where nobody reads
// what it writes to standard error.
bool playsInAWindow(DisplayChoice choice) {
    return choice == DisplayChoice::Window || (choice == DisplayChoice::Automatic && !startedInATerminal());
}

void enterHomeFolder(const std::string& home) {
    std::error_code failed;
    std::filesystem::current_path(home, failed);
    if (failed == std::errc::no_such_file_or_directory) {
        throw std::runtime_error("the home folder " + home +
                                 " does not exist, and the players' files are kept there; HOME must name a folder "
                                 "that exists");
    }
    if (failed) {
        throw std::runtime_error("cannot go into the home folder " + home +
                                 ", where the players' files are kept: " + failed.message());
    }
}

// The players' files are kept in the current folder: one that was deleted after the game's start
// from it is named, in words.
void requireCurrentFolder() {
    std::error_code lost;
    if (!std::filesystem::current_path(lost).empty() && !lost) {
        return;
    }
    std::string gone = std::filesystem::read_symlink("/proc/self/cwd", lost).string();
    constexpr std::string_view kDeleted = " (deleted)";
    if (gone.ends_with(kDeleted)) {
        gone.resize(gone.size() - kDeleted.size());
    }
    throw std::runtime_error("the folder the game was started in, " + (gone.empty() ? "?" : gone) +
                             ", no longer exists, and the players' files are kept there; start it from a folder "
                             "that exists");
}

// A game started with no terminal came from the desktop menu, whose working folder nobody chose:
// it opens its window and keeps the players' files in the home folder. The folder is looked at
// before a window opens.
Frontend openFrontend(DisplayChoice choice, Clock& machine) {
    bool filesAtHome = false;
    if (choice == DisplayChoice::Automatic) {
        if (startedInATerminal()) {
            choice = DisplayChoice::Terminal;
        } else {
            if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
                enterHomeFolder(home);
                filesAtHome = true;
            }
            choice = DisplayChoice::Window;
        }
    }
    if (!filesAtHome) {
        requireCurrentFolder();
    }
    if (choice == DisplayChoice::Window) {
        Frontend window = frontendOf(
            openWindow(besideThisBinary(FIGGLEBERRY_WINDOW_MODULE), loadUnifont(unifontSearchPath())), machine);
        window.filesAtHome = filesAtHome;
        return window;
    }
    return terminalFrontend(machine);
}

std::optional<DisplayChoice> displayChoiceOf(int argc, char** argv) {
    if (argc == 1) {
        return DisplayChoice::Automatic;
    }
    const std::string_view argument = argv[1];
    if (argc == 2 && argument == "--window") {
        return DisplayChoice::Window;
    }
    if (argc == 2 && argument == "--terminal") {
        return DisplayChoice::Terminal;
    }
    return std::nullopt;
}

// Where this binary's guide is: installed beside it (PREFIX/bin/figgleberry and
// PREFIX/share/doc/figgleberry/README.md), or in the sources it was built from.
GameOrigin originOf(const Frontend& frontend) {
    GameOrigin origin;
    origin.filesAtHome = frontend.filesAtHome;
    std::error_code ignored;
    const std::filesystem::path& binary = thisBinary();
    const std::filesystem::path installed = binary.parent_path().parent_path() / FIGGLEBERRY_DOCDIR;
    if (!binary.empty() && std::filesystem::is_regular_file(installed / "README.md", ignored)) {
        origin.guide = GameOrigin::Guide::Installed;
        origin.installedGuideFolder = (installed / "").string();
    } else if (std::filesystem::is_regular_file(std::filesystem::path(FIGGLEBERRY_SOURCE_DIR) / "README.md", ignored)) {
        origin.guide = GameOrigin::Guide::InTheSources;
    }
    return origin;
}

// PRINTER naming a device of this machine, as a path, prints to it directly; anything else is a
// print queue, found the way lp finds it, through the printing module.
struct Printers {
    PrintingModulePort spooler{besideThisBinary(FIGGLEBERRY_PRINTING_MODULE)};
    std::optional<DevicePort> device;

    Printers() {
        const std::string_view printer = std::getenv("PRINTER") != nullptr ? std::getenv("PRINTER") : "";
        if (printer.starts_with('/') || printer.starts_with("./") || printer.starts_with("../")) {
            device.emplace(std::string(printer), "PRINTER");
        }
    }
    PrinterPort& chosen() { return device ? static_cast<PrinterPort&>(*device) : spooler; }
};

bool isOption(std::string_view argument) {
    return argument == "--window" || argument == "--terminal" || argument == "--help" || argument == "--version";
}

int answerArguments(int argc, char** argv) {
    const std::string_view argument = argv[1];
    if (argc == 2 && argument == "--help") {
        std::cout << kHelp;
        return 0;
    }
    if (argc == 2 && argument == "--version") {
        std::cout << "figgleberry " << kVersionNumber << '\n';
        return 0;
    }
    if (isOption(argument)) {
        std::cerr << "figgleberry: unexpected argument '" << argv[2] << "' after '" << argument << "'\n" << kUsage;
    } else {
        std::cerr << "figgleberry: unknown argument '" << argument << "'\n" << kUsage;
    }
    return 2;
}

// Leaves only by an exception; the frontend is restored by the time main sees it.
[[noreturn]] void play(DisplayChoice choice) {
    SystemClock clock;
    Printers printers;
    Frontend frontend = openFrontend(choice, clock);
    // The screen first: the sound device is looked for in the background while the frame is drawn.
    const std::unique_ptr<ToneOutput> tones = openToneOutput(clock, besideThisBinary(FIGGLEBERRY_SOUND_MODULE));
    Program program(Devices{*frontend.display, *frontend.keyboard, *frontend.clock, std::filesystem::current_path(),
                            printers.chosen(), *tones});
    program.origin = originOf(frontend);
    try {
        runProgram(program);
    } catch (ProgramExit& exit) {
        // The stop's screen says "Device unavailable"; what was wrong is told once the terminal is back.
        if (const std::string reason = printers.chosen().failureReason(); !reason.empty()) {
            exit.message += "\nfiggleberry: " + reason;
        }
        throw;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const auto choice = displayChoiceOf(argc, argv);
    if (!choice) {
        return answerArguments(argc, argv);
    }
    try {
        play(*choice);
    } catch (const ProgramExit& exit) {
        if (!exit.message.empty()) {
            std::cerr << exit.message << '\n';
        }
        return exit.status;
    } catch (const TerminationRequested& termination) {
        // Ended by a signal, the status says which, as shells and service managers expect; a
        // closed window is the player's own way out.
        return termination.signal == 0 ? 0 : 128 + termination.signal;
    } catch (const std::exception& error) {
        std::cerr << "figgleberry: " << error.what() << '\n';
        if (playsInAWindow(*choice)) {
            showMessageOnDesktop(besideThisBinary(FIGGLEBERRY_WINDOW_MODULE), error.what());
        }
        return 1;
    }
}
