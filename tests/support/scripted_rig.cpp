/*
 * Supplies the temporary folder, the answering keyboard and the rig that runs the whole program on
 * scripted devices. Control goes from run into the program, back through nextKey to the test's
 * `respond`, and leaves by one of two exceptions: an exit or an exhausted script.
 */
#include "support/scripted_rig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "flow/start_up.h"
#include "program/control_flow.h"

namespace figgleberry::testing {

TemporaryFolder::TemporaryFolder(const std::filesystem::path& base) {
    const auto parent = base.empty() ? std::filesystem::temp_directory_path() : base;
    std::string pattern = (parent / "figgleberry-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` holds the real folder name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    // Passing an error code keeps these calls from throwing file system errors, which would
    // terminate the program inside a destructor.
    std::error_code ignored;
    // A test may have made the folder read-only; give the owner its rights back before removing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::optional<KeyPress> RespondingKeyboard::nextKey(std::optional<std::chrono::nanoseconds> timeout) {
    if (!timeout && script_.exhausted() && respond) {
        if (responses_ < responseLimit) {
            ++responses_;
            respond();
        } else if (responses_++ == responseLimit) {
            ADD_FAILURE() << "the child answered " << responseLimit
                          << " times and the program still waits for keys: it ignores the key that should end it";
        }
    }
    return script_.nextKey(timeout);
}

// Members are built in the order they are declared: ownFolder before `folder`, which may copy its
// path, and both before `program`.
ScriptedRig::ScriptedRig(CalendarTime start, std::filesystem::path userFolder, PrinterPort* printerPort)
    : clock(start),
      folder(userFolder.empty() ? ownFolder.path() : std::move(userFolder)),
      program(Devices{display, keyboard, clock, folder, printerPort ? *printerPort : printer, tones}) {}

std::optional<int> ScriptedRig::run() {
    try {
        runProgram(program);
    } catch (const ProgramExit& exit) {
        exitMessage = exit.message;
        return exit.status;
    } catch (const ScriptEnded&) {
        return std::nullopt;
    }
}

std::string ScriptedRig::row(int row) const {
    return glyphRow(screen(), row);
}

std::string ScriptedRig::cells(int row, int column, int length) const {
    return cellsOf(screen(), row, column, length);
}

// Copies the cells into a one-row buffer and renders that, because a glyph such as a block takes
// three bytes in UTF-8 and a column is therefore no byte offset into the rendered row.
std::string cellsOf(const ScreenBuffer& screen, int row, int column, int length) {
    ScreenBuffer part;
    part.width = length;
    for (int offset = 0; offset < length; ++offset) {
        part.at(1, 1 + offset) = screen.at(row, column + offset);
    }
    return glyphRow(part, 1);
}

}  // namespace figgleberry::testing
