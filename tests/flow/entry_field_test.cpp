/*
 * Scripts key presses into readEntryField on a 40-column screen and compares what it leaves
 * behind: the value in the program state, the quit flag and the cells of the field's own row. A
 * table covers typing, Backspace, Enter and Esc for the five fields; the other tests cover
 * colours, the hint given to the keyboard, Esc that ends the program, the menu prompt and the
 * flushing of waiting keys. Keys are queued before the field is read, except where a test types
 * them from inside the wait. Each case builds a new rig, so no text or key carries over.
 */
#include "program/entry_field.h"

#include <gtest/gtest.h>

#include "console/keyboard_flush.h"
#include "program/control_flow.h"
#include "support/scripted_rig.h"

namespace figgleberry {
namespace {

using testing::ScriptedRig;

const std::string kBackspace = "\b";
const std::string kEnter = "\r";
const std::string kEsc = "\x1b";
// The length is given because the first byte is 0: built from the pointer alone, the string would
// end there and be empty.
const std::string kArrowLeft = std::string("\0\x4b", 2);
const std::string kF1 = std::string("\0\x3b", 2);

// Both results are compared in every case, so a letter field expects the number 0 and a numeric
// field an empty text.
struct FieldCase {
    const char* name;
    const EntryField* field;
    std::vector<std::string> keys;
    std::string text;     // the letter fields' result
    std::int16_t number;  // the numeric fields' result
    std::int16_t quitRequested;
    std::string fieldRow;  // the field's cells afterwards, firstColumn to endColumn
};

std::string resultText(const GameState& state, const EntryField& field) {
    switch (field.target) {
        case FieldTarget::UserName: return state.userName;
        case FieldTarget::MenuChoice: return state.menuChoice;
        case FieldTarget::PrintChoice: return state.printChoice;
        default: return {};
    }
}

// Gives 0 for a letter field, whatever numbers the state holds.
std::int16_t resultNumber(const GameState& state, const EntryField& field) {
    return field.target == FieldTarget::HighestNumber ? state.highestNumber
           : field.target == FieldTarget::TypedAnswer ? state.typedAnswer
                                                      : 0;
}

TEST(EntryField, KeySequencesGiveTheirResults) {
    // The cells show what was typed, not its value: 0, 7, 3 in the answer field leave "07 " on the
    // screen and 7 in the state, the third digit refused. An underscore is the cursor, still
    // standing in the next free cell.
    const FieldCase cases[] = {
        {"AB, Backspace, C", &NameField, {"A", "B", kBackspace, "C", kEnter}, "AC", 0, 0, "AC_        "},
        {"case kept, digits and blanks ignored",
         &NameField,
         {"j", "1", " ", "E", "!", "n", kEnter},
         "jEn",
         0,
         0,
         "jEn_       "},
        {"eleventh letter refused",
         &NameField,
         {"A", "b", "C", "d", "E", "f", "G", "h", "I", "j", "K", kEnter},
         "AbCdEfGhIj",
         0,
         0,
         "AbCdEfGhIj "},
        {"Enter and Backspace on an empty field do nothing",
         &NameField,
         {kEnter, kBackspace, "Z", kEnter},
         "Z",
         0,
         0,
         "Z_         "},
        {"arrows and function keys ignored", &NameField, {kArrowLeft, "Q", kF1, kEnter}, "Q", 0, 0, "Q_         "},
        {"one letter only; Backspace brings the cursor back",
         &MenuLetterField,
         {"a", "b", kBackspace, "c", "d", kEnter},
         "c",
         0,
         0,
         "c "},
        {"print letter Esc keeps the letter", &PrintLetterField, {"x", kEsc}, "x", 0, 1, "x "},
        {"print letter Esc with nothing typed", &PrintLetterField, {kEsc}, "", 0, 1, "_ "},
        {"highest number refuses 0", &HighestNumberField, {"0", "7", kEnter}, "", 7, 0, "7 "},
        {"answer 0 then 7 is 7", &AnswerField, {"0", "7", "3", kEnter}, "", 7, 0, "07 "},
        {"answer 0 alone is valid", &AnswerField, {"0", kEnter}, "", 0, 0, "0  "},
        {"answer Backspace after two digits blanks the second",
         &AnswerField,
         {"4", "2", kBackspace, kEnter},
         "",
         4,
         0,
         "4  "},
        {"answer Backspace after one digit brings the underscore back",
         &AnswerField,
         {"4", kBackspace, kEsc},
         "",
         0,
         1,
         "_  "},
        {"answer Esc before a digit", &AnswerField, {kEsc}, "", 0, 1, "_  "},
        {"answer Esc after a digit keeps it", &AnswerField, {"8", kEsc}, "", 8, 1, "8  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRig rig;
        rig.program.console.setWidth(40);
        for (const auto& key : c.keys) {
            // Each entry goes in as one press, so a two-byte arrow or function key stays whole.
            rig.keys.press(rig.clock.now(), KeyPress{key});
        }
        // No case may press Esc in NameField or MenuLetterField: they throw LeaveRequested, which
        // this loop does not catch.
        readEntryField(rig.program, *c.field);
        EXPECT_EQ(resultText(rig.program.state, *c.field), c.text);
        EXPECT_EQ(resultNumber(rig.program.state, *c.field), c.number);
        EXPECT_EQ(rig.program.state.quitRequested, c.quitRequested);
        // endColumn belongs to the field, hence the + 1: NameField compares eleven cells, its ten
        // letters and one more that is blank when the field is full.
        EXPECT_EQ(rig.cells(c.field->row, c.field->firstColumn, c.field->endColumn - c.field->firstColumn + 1),
                  c.fieldRow);
    }
}

TEST(EntryField, CursorBlinksWhiteOnGreenAndTypedCharactersAreWhite) {
    ScriptedRig rig;
    rig.program.console.setWidth(40);
    rig.keys.type("A");
    rig.keys.type("\r");
    readEntryField(rig.program, NameField);
    EXPECT_EQ(rig.screen().at(15, 29).attribute, 0x2F);  // 15 on 2
    // The background counts 16 times and a foreground above 15 sets the blink bit: 31 is 16 + 15,
    // so 0x80 + 0x20 + 0x0F gives 0xAF.
    EXPECT_EQ(rig.screen().at(15, 30).attribute, 0xAF);  // 31 on 2: blinking white on green
    EXPECT_EQ(rig.cells(15, 30, 1), "_");
}

TEST(EntryField, TellsTheKeyboardWhatItTakesWhileItWaits) {
    const struct {
        const EntryField* field;
        std::string keys;  // typed when the field waits
        AwaitedKeys whileWaiting;
    } cases[] = {
        {&NameField, "Ann\r", AwaitedKeys::Name},
        {&MenuLetterField, "A\r", AwaitedKeys::MenuLetter},
        {&PrintLetterField, "\x1b", AwaitedKeys::MenuLetter},
        {&HighestNumberField, "5\r", AwaitedKeys::Digits},
        {&AnswerField, "12\r", AwaitedKeys::Digits},
        // Left by the exception that ends the program.
        {&NameField, "\x1b", AwaitedKeys::Name},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        ScriptedRig rig;
        rig.program.console.setWidth(40);
        // Stays empty if the field never waits, and then equals none of the expected hints.
        std::optional<AwaitedKeys> seen;
        rig.keyboard.respond = [&] {
            // Only the first wait notes the hint and types; a later one must not type the keys
            // again.
            if (seen) return;
            seen = rig.keyboard.awaited;
            rig.keys.type(c.keys);
        };
        // Esc in NameField throws; catching it here lets the last check prove that the hint is
        // reset on that way out too.
        try {
            readEntryField(rig.program, *c.field);
        } catch (const LeaveRequested&) {
        }
        EXPECT_EQ(seen, c.whileWaiting);
        EXPECT_EQ(rig.keyboard.awaited, AwaitedKeys::Any) << "no field waits once it is read";
    }
}

TEST(EntryField, EscInANameOrMenuFieldLeavesTheProgram) {
    for (const EntryField* field : {&NameField, &MenuLetterField}) {
        ScriptedRig rig;
        rig.program.console.setWidth(40);
        // Letters come first, so a field that already holds text must leave as well.
        rig.keys.type("Ab\x1b");
        // A field that ignored Esc would run out of keys instead (ScriptEnded).
        EXPECT_THROW(readEntryField(rig.program, *field), LeaveRequested);
    }
}

// Six and seven letters are the two sides of the change. "Jonath," fills columns 4 to 10 and the
// 26-character question 11 to 36. With seven letters the label starts in column 3 and the
// 23-character question in 14, which just fits "Christophe," in columns 3 to 13.
TEST(EntryField, PromptFormsDependOnTheNameLength) {
    const struct {
        const char* name;
        int nameColumn;
        int questionColumn;
        const char* question;
    } cases[] = {
        {"Jonath", 4, 11, "what would you like to do?"},
        {"Jonatha", 3, 14, "what do you want to do?"},
        {"Christophe", 3, 14, "what do you want to do?"},
    };
    for (const auto& c : cases) {
        ScriptedRig rig;
        rig.program.console.setWidth(40);
        rig.program.state.userName = c.name;
        rig.keys.type("a\r");
        promptForLetter(rig.program, MenuLetterField);
        const std::string label = std::string(c.name) + ",";
        EXPECT_EQ(rig.cells(17, c.nameColumn, static_cast<int>(label.size())), label);
        EXPECT_EQ(rig.screen().at(17, c.nameColumn).attribute, 0x2A);  // 10 on 2
        const std::string question = c.question;
        EXPECT_EQ(rig.cells(17, c.questionColumn, static_cast<int>(question.size())), question);
        // Either question ends in column 36, a blank before the letter field.
        EXPECT_EQ(rig.cells(17, 36, 2), "? ");
        EXPECT_EQ(rig.screen().at(17, c.questionColumn).attribute, 0x2F);
    }
}

TEST(EntryField, FlushKeyboardDiscardsEveryTypedKey) {
    ScriptedRig rig;
    // Both times are zero so that all three keys are already waiting when the flush runs.
    rig.keys.type("abc", std::chrono::nanoseconds::zero(), std::chrono::nanoseconds::zero());
    flushKeyboard(rig.program.console);
    EXPECT_EQ(rig.program.console.pollKey(), "");
}

}  // namespace
}  // namespace figgleberry
