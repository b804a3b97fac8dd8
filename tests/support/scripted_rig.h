#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/scripted/fake_printer_port.h"
#include "platform/scripted/scripted_display.h"
#include "platform/scripted/scripted_keyboard.h"
#include "platform/scripted/scripted_tone_player.h"
#include "platform/scripted/virtual_clock.h"
#include "program/program.h"

namespace figgleberry::testing {

// A fresh temporary folder, removed with everything in it when the test ends.
class TemporaryFolder {
public:
    // In `base`, or in the system's temporary folder when none is given.
    explicit TemporaryFolder(const std::filesystem::path& base = {});
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// `length` cells of a screen row from `column`, as UTF-8.
std::string cellsOf(const ScreenBuffer& screen, int row, int column, int length);

// A child at the keyboard: whenever the program waits for a key with no limit and nothing is
// typed, `respond` (when set) looks at the screen and types into the script. Typing nothing ends
// the session, as an exhausted script does. After `responseLimit` answers the child stops with a
// test failure: a program that ignores the key meant to end it (Esc) would otherwise be answered
// for ever, the script growing until the machine runs out of memory.
class RespondingKeyboard : public Keyboard {
public:
    explicit RespondingKeyboard(ScriptedKeyboard& script) : script_(script) {}

    std::optional<KeyPress> nextKey(std::optional<std::chrono::nanoseconds> timeout) override;
    void awaitKeys(AwaitedKeys keys) override { awaited = keys; }

    std::function<void()> respond;
    // What the program last said its waiting field takes.
    AwaitedKeys awaited = AwaitedKeys::Any;
    // Far more than the longest session of the suite answers (a few quizzes of 25 questions).
    int responseLimit = 5000;

private:
    ScriptedKeyboard& script_;
    int responses_ = 0;
};

// A printer channel on its own, over a Console of the scripted backend: its waits for a printer
// that takes its time pass in virtual time.
struct ChannelRig {
    explicit ChannelRig(PrinterPort& port) : printer(port, console) {}

    VirtualClock clock;
    ScriptedDisplay display{clock};
    ScriptedKeyboard keys{clock};
    Console console{display, keys, clock};
    PrinterChannel printer;
};

// The wall-clock reading at a rig's virtual time zero, unless a test chooses another.
inline constexpr CalendarTime kScriptStart{1996, 3, 5, 10, 0, 0, 0};

// A whole program on the scripted backend: keys in at virtual times (typed ahead into `keys`, or
// by `keyboard.respond` as the screens come), screen and files out.
struct ScriptedRig {
    // The user files go to `folder`, or to a temporary folder of the rig's own when none is given;
    // printouts go to `printerPort`, or to the rig's own fake printer.
    explicit ScriptedRig(CalendarTime start = kScriptStart, std::filesystem::path folder = {},
                         PrinterPort* printerPort = nullptr);

    // Runs the program from start-up until it exits (its status; the exit's message in
    // exitMessage) or waits for a key that nobody types (nullopt).
    std::optional<int> run();

    // Row `row` of the Console's grid as UTF-8 glyphs.
    std::string row(int row) const;
    // `length` cells of a row from `column`, as UTF-8.
    std::string cells(int row, int column, int length) const;
    const ScreenBuffer& screen() const { return program.console.screen(); }

    VirtualClock clock;
    ScriptedKeyboard keys{clock};
    RespondingKeyboard keyboard{keys};
    ScriptedDisplay display{clock};
    TemporaryFolder ownFolder;
    std::filesystem::path folder;
    FakePrinterPort printer;
    ScriptedTonePlayer tones{clock};
    Program program;
    std::string exitMessage;
};

}  // namespace figgleberry::testing
