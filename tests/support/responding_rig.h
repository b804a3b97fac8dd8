#pragma once

#include <functional>
#include <optional>
#include <string>

#include "flow/program.h"
#include "platform/keyboard.h"
#include "platform/scripted/fake_printer_port.h"
#include "platform/scripted/scripted_display.h"
#include "platform/scripted/scripted_keyboard.h"
#include "platform/scripted/scripted_tone_player.h"
#include "platform/scripted/virtual_clock.h"
#include "support/scripted_rig.h"

namespace figgleberry::testing {

// A child at the keyboard: whenever the program waits for a key with no limit and nothing is
// typed, `respond` looks at the screen and types into the script. Typing nothing ends the
// session, as an exhausted script does.
class RespondingKeyboard : public Keyboard {
public:
    explicit RespondingKeyboard(ScriptedKeyboard& script) : script_(script) {}

    std::optional<KeyPress> nextKey(std::optional<std::chrono::nanoseconds> timeout) override;

    std::function<void()> respond;

private:
    ScriptedKeyboard& script_;
};

// A whole program on the scripted backend, played by a RespondingKeyboard.
struct RespondingRig {
    // Prints to `printerPort` when one is given, else to the rig's own fake printer.
    explicit RespondingRig(PrinterPort* printerPort = nullptr);

    // Runs the program until it exits (its status; the exit's message in exitMessage) or until
    // the responder types nothing (nullopt).
    std::optional<int> run();

    // Row `row` of the Console's grid as UTF-8 glyphs, or `length` of its cells from `column`.
    std::string row(int row) const;
    std::string cells(int row, int column, int length) const;
    const ScreenBuffer& screen() const { return program.console.screen(); }

    VirtualClock clock;
    ScriptedKeyboard keys{clock};
    RespondingKeyboard keyboard{keys};
    ScriptedDisplay display{clock};
    TemporaryFolder folder;
    FakePrinterPort printer;
    ScriptedTonePlayer tones{clock};
    Program program;
    std::string exitMessage;
};

}  // namespace figgleberry::testing
