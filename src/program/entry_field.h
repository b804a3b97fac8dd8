#pragma once

#include <string_view>

#include "program/program.h"

namespace figgleberry {

enum class EscapeAction { LeaveProgram, QuitAndReturn };

enum class FieldTarget { UserName, MenuChoice, PrintChoice, HighestNumber, TypedAnswer };

struct CharacterRange {
    char lowest;
    char highest;
};

// A fixed stretch of one screen row in which the child types a few characters. The field holds
// endColumn - firstColumn characters; `cursorGlyphs` has one glyph per position.
struct EntryField {
    int row;
    int firstColumn;
    int endColumn;
    CharacterRange accepted;
    CharacterRange alsoAccepted;  // a second range, empty (highest < lowest) when there is none
    std::string_view cursorGlyphs;
    EscapeAction escapeAction;
    FieldTarget target;
};

inline constexpr CharacterRange kUpperCase{'A', 'Z'};
inline constexpr CharacterRange kLowerCase{'a', 'z'};
inline constexpr CharacterRange kNoRange{'\1', '\0'};

inline constexpr EntryField NameField{
    15, 29, 39, kUpperCase, kLowerCase, "__________", EscapeAction::LeaveProgram, FieldTarget::UserName};
inline constexpr EntryField MenuLetterField{
    17, 38, 39, kUpperCase, kLowerCase, "_", EscapeAction::LeaveProgram, FieldTarget::MenuChoice};
inline constexpr EntryField PrintLetterField{
    17, 38, 39, kUpperCase, kLowerCase, "_", EscapeAction::QuitAndReturn, FieldTarget::PrintChoice};
inline constexpr EntryField HighestNumberField{
    15, 38, 39, {'1', '9'}, kNoRange, "_", EscapeAction::QuitAndReturn, FieldTarget::HighestNumber};
// The second position shows a blank rather than an underscore: the answer's own cursor is the first.
inline constexpr EntryField AnswerField{
    5, 14, 16, {'0', '9'}, kNoRange, "_ ", EscapeAction::QuitAndReturn, FieldTarget::TypedAnswer};

// Reads the field into its GameState target. Returns after Enter, or after Esc in a
// QuitAndReturn field (quitRequested is then 1); Esc in a LeaveProgram field throws LeaveRequested,
// which the start-up loop turns into leaving the program.
void readEntryField(Program& program, const EntryField& field);

// The row-17 question in front of a letter field ("Jenny, what would you like to do?"), then the field.
void promptForLetter(Program& program, const EntryField& field);

}  // namespace figgleberry
