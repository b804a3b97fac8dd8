// Arbitrary key sequences into every entry field: the field must never write outside its row,
// never hold more than it has room for, and never store a character it does not accept.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "program/control_flow.h"
#include "program/entry_field.h"
#include "support/scripted_rig.h"

namespace {

using namespace figgleberry;

// Byte 0 picks the field by remainder: 7 % 5 is 2, PrintLetterField. Another order or count would
// send saved inputs to other fields.
constexpr std::array<const EntryField*, 5> kFields{&NameField, &MenuLetterField, &PrintLetterField, &HighestNumberField,
                                                   &AnswerField};

// Aborts rather than asserts, so the checks also hold in builds with NDEBUG.
void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool accepted(const EntryField& field, char character) {
    return (character >= field.accepted.lowest && character <= field.accepted.highest) ||
           (character >= field.alsoAccepted.lowest && character <= field.alsoAccepted.highest);
}

// Numbers come back as text too, and are parsed again for the range check.
std::string textResult(const GameState& state, const EntryField& field) {
    switch (field.target) {
        case FieldTarget::UserName: return state.userName;
        case FieldTarget::MenuChoice: return state.menuChoice;
        case FieldTarget::PrintChoice: return state.printChoice;
        case FieldTarget::HighestNumber: return std::to_string(state.highestNumber);
        case FieldTarget::TypedAnswer: return std::to_string(state.typedAnswer);
    }
    return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const EntryField& field = *kFields[data[0] % kFields.size()];
    testing::ScriptedRig rig;
    rig.program.console.setWidth(40);
    // Byte 0 starts an extended key (its scan code follows), 0xFF is a modifier alone.
    for (std::size_t index = 1; index < size; ++index) {
        // A 0 in the last place has no scan code behind it and is typed as a plain character;
        // otherwise ++index uses up the scan code, so it is not typed as well.
        if (data[index] == 0 && index + 1 < size) {
            rig.keys.pressExtended(data[++index], std::chrono::milliseconds(1));
        } else if (data[index] == 0xFF) {
            rig.keys.pressModifier();
        } else {
            rig.keys.type(std::string(1, static_cast<char>(data[index])));
        }
    }
    // Taken after the width is set, so that only the field's own writing can make a difference.
    const ScreenBuffer before = rig.screen();
    try {
        readEntryField(rig.program, field);
    } catch (const ScriptEnded&) {
        // The keys ran out before the field was finished, so there is no result to check.
        return 0;
    } catch (const LeaveRequested&) {
        check(field.escapeAction == EscapeAction::LeaveProgram);
        return 0;
    }
    for (int row = 1; row <= kScreenRows; ++row) {
        if (row != field.row) {
            check(rig.screen().cells[row - 1] == before.cells[row - 1]);
        }
    }
    const std::string result = textResult(rig.program.state, field);
    const bool numeric = field.target == FieldTarget::HighestNumber || field.target == FieldTarget::TypedAnswer;
    if (!numeric) {
        // One less than the field's cells: the name field has eleven and holds ten letters.
        check(result.size() <= static_cast<std::size_t>(field.endColumn - field.firstColumn));
        for (const char character : result) {
            check(accepted(field, character));
        }
        // Enter does nothing in an empty field, so only Esc can end it without a letter.
        check(!result.empty() || rig.program.state.quitRequested == 1);
    } else {
        const int value = std::stoi(result);
        // Two digits fit the answer, one the highest number.
        check(value >= 0 && value <= (field.target == FieldTarget::TypedAnswer ? 99 : 9));
    }
    return 0;
}
