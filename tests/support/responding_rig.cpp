/*
 * Runs the whole program on scripted devices, with a callback playing the user. Only a wait
 * without a limit and with no keys left calls `respond`; whatever it types is then taken from the
 * script, and if it typed nothing the script ends the run.
 */
#include "support/responding_rig.h"

#include "flow/control_flow.h"
#include "flow/start_up.h"

namespace figgleberry::testing {

std::optional<KeyPress> RespondingKeyboard::nextKey(std::optional<std::chrono::nanoseconds> timeout) {
    if (!timeout && script_.exhausted() && respond) {
        respond();
    }
    return script_.nextKey(timeout);
}

RespondingRig::RespondingRig(PrinterPort* printerPort)
    : program(Devices{display, keyboard, clock, folder.path(), printerPort ? *printerPort : printer, tones}) {}

std::optional<int> RespondingRig::run() {
    try {
        runProgram(program);
    } catch (const ProgramExit& exit) {
        exitMessage = exit.message;
        return exit.status;
    } catch (const ScriptEnded&) {
        return std::nullopt;
    }
}

std::string RespondingRig::row(int row) const {
    return glyphRow(screen(), row);
}

std::string RespondingRig::cells(int row, int column, int length) const {
    return cellsOf(screen(), row, column, length);
}

}  // namespace figgleberry::testing
