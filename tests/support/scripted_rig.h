#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "flow/program.h"
#include "platform/scripted/fake_printer_port.h"
#include "platform/scripted/scripted_display.h"
#include "platform/scripted/scripted_keyboard.h"
#include "platform/scripted/scripted_tone_player.h"
#include "platform/scripted/virtual_clock.h"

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

// A whole program on the scripted backend: keys in at virtual times, screen and files out.
struct ScriptedRig {
    // The user files go to `folder`, or to a temporary folder of the rig's own when none is given.
    explicit ScriptedRig(CalendarTime start = {1996, 3, 5, 10, 0, 0, 0}, std::filesystem::path folder = {});

    // Runs the program from start-up until it exits (its status) or waits for a key that the
    // script does not have (nullopt).
    std::optional<int> run();

    // Row `row` of the Console's grid as UTF-8 glyphs.
    std::string row(int row) const;
    // `length` cells of a row from `column`, as UTF-8.
    std::string cells(int row, int column, int length) const;
    const ScreenBuffer& screen() const { return program.console.screen(); }

    VirtualClock clock;
    ScriptedKeyboard keys{clock};
    ScriptedDisplay display{clock};
    TemporaryFolder ownFolder;
    std::filesystem::path folder;
    FakePrinterPort printer;
    ScriptedTonePlayer tones{clock};
    Program program;
};

}  // namespace figgleberry::testing
