/*
 * Runs the typed fields of the screen. A loop paints the cursor glyph, waits for a key that means
 * something to the field and keeps the characters in one slot per column until Enter or Esc. The
 * joined text then goes to the GameState member the field's target selects. For the length of the
 * read the keyboard is told which kind of keys is wanted, and a guard object takes that back on
 * every way out.
 */
#include "program/entry_field.h"

#include <string>
#include <vector>

#include "program/control_flow.h"

namespace figgleberry {
namespace {

constexpr char kBackspace = 8;
constexpr char kEnter = 13;
constexpr char kEscape = 27;

bool within(CharacterRange range, char character) {
    return character >= range.lowest && character <= range.highest;
}

// A key string longer than one character matches no range, and kNoRange matches nothing because
// its lowest, 1, lies above its highest, 0.
bool accepts(const EntryField& field, const std::string& key) {
    return key.size() == 1 && (within(field.accepted, key[0]) || within(field.alsoAccepted, key[0]));
}

// The field polls without waiting; when nothing is queued it lets the keyboard block until the
// next key instead of spinning, which behaves exactly like the polling loop.
std::string readKey(Program& program) {
    std::string key = program.console.pollKey();
    while (key.empty()) {
        program.console.awaitKeyPress();
        key = program.console.pollKey();
    }
    return key;
}

AwaitedKeys awaitedKeysOf(FieldTarget target) {
    switch (target) {
        case FieldTarget::UserName: return AwaitedKeys::Name;
        case FieldTarget::MenuChoice:
        case FieldTarget::PrintChoice: return AwaitedKeys::MenuLetter;
        case FieldTarget::HighestNumber:
        case FieldTarget::TypedAnswer: break;
    }
    return AwaitedKeys::Digits;
}

// The keyboard knows what the field takes while it waits, however the field is left (Esc in
// some fields throws).
class AwaitingKeys {
public:
    AwaitingKeys(Console& console, AwaitedKeys keys) : console_(console) { console_.awaitKeys(keys); }
    ~AwaitingKeys() { console_.awaitKeys(AwaitedKeys::Any); }
    AwaitingKeys(const AwaitingKeys&) = delete;
    AwaitingKeys& operator=(const AwaitingKeys&) = delete;

private:
    Console& console_;
};

void writeAt(Console& console, int row, int column, std::string_view text) {
    console.locate(row, column);
    console.printLine(text);
}

void storeResult(GameState& state, const EntryField& field, const std::string& text) {
    // The text is empty when Esc leaves an untouched field; that counts as 0, since std::stoi
    // would throw on it. The number fields take digits only, two at most, so the value fits
    // easily.
    const auto number = [&text] { return static_cast<std::int16_t>(text.empty() ? 0 : std::stoi(text)); };
    switch (field.target) {
        case FieldTarget::UserName: state.userName = text; break;
        case FieldTarget::MenuChoice: state.menuChoice = text; break;
        case FieldTarget::PrintChoice: state.printChoice = text; break;
        case FieldTarget::HighestNumber: state.highestNumber = number(); break;
        case FieldTarget::TypedAnswer: state.typedAnswer = number(); break;
    }
}

}  // namespace

void readEntryField(Program& program, const EntryField& field) {
    Console& console = program.console;
    const AwaitingKeys awaiting(console, awaitedKeysOf(field.target));
    // One slot per column from firstColumn to endColumn inclusive, all empty on every read.
    std::vector<std::string> slots(static_cast<std::size_t>(field.endColumn - field.firstColumn + 1));
    const auto slot = [&](int column) -> std::string& {
        return slots[static_cast<std::size_t>(column - field.firstColumn)];
    };
    int position = field.firstColumn;
    const auto finish = [&] {
        std::string text;
        for (const auto& typed : slots) {
            text += typed;
        }
        storeResult(program.state, field, text);
    };

    while (true) {
        console.setColor(31, 2);
        // At endColumn the field is full: no cursor is painted, and only Backspace, Enter and Esc
        // still act.
        if (position < field.endColumn) {
            writeAt(console, field.row, position,
                    field.cursorGlyphs.substr(static_cast<std::size_t>(position - field.firstColumn), 1));
        }
        bool backspace = false;
        std::string character;
        while (true) {
            const std::string key = readKey(program);
            console.setColor(15, 2);
            if (accepts(field, key) && position < field.endColumn) {
                character = key;
                break;
            }
            if (key == std::string(1, kBackspace) && position > field.firstColumn) {
                backspace = true;
                writeAt(console, field.row, position, " ");
                --position;
                break;
            }
            // Enter on an empty field is ignored. Looking at the first slot is enough, because
            // slots fill from the left and Backspace empties the last filled one.
            if (key == std::string(1, kEnter) && !slot(field.firstColumn).empty()) {
                finish();
                return;
            }
            if (key == std::string(1, kEscape)) {
                if (field.escapeAction == EscapeAction::LeaveProgram) {
                    throw LeaveRequested{};
                }
                // The target is overwritten on this way out too, with whatever had been typed so
                // far, so callers need quitRequested to know that the entry was broken off.
                program.state.quitRequested = 1;
                finish();
                return;
            }
        }
        if (!character.empty()) {
            writeAt(console, field.row, position, character);
        }
        // A typed key fills the slot under the cursor. After Backspace `character` is empty and
        // the position has already moved left, so the same line erases the previous character, and
        // the extra decrement cancels the increment below. With 12 typed in AnswerField the
        // position is 16: Backspace makes it 15, slot 15 is emptied, and 15 - 1 + 1 leaves the
        // cursor at 15.
        slot(position) = character;
        if (backspace) {
            --position;
        }
        ++position;
    }
}

void promptForLetter(Program& program, const EntryField& field) {
    Console& console = program.console;
    // Both questions end at column 36, ahead of the letter fields at 38. A name of ten letters,
    // the most NameField holds, fills columns 3 to 13 with its comma, just short of the question
    // at 14; one of six letters fills 4 to 10, just short of 11.
    const bool longName = program.state.userName.size() >= 7;
    console.setColor(10, 2);
    writeAt(console, 17, longName ? 3 : 4, program.state.userName + ",");
    console.setColor(15, 2);
    writeAt(console, 17, longName ? 14 : 11, longName ? "what do you want to do?" : "what would you like to do?");
    readEntryField(program, field);
}

}  // namespace figgleberry
