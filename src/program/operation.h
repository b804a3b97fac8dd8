#pragma once

#include <optional>
#include <string_view>

namespace figgleberry {

enum class Operation { Addition, Subtraction, Multiplication, Division };

// Which GameState fields a draw fills: a quiz uses only the Left problem, a worksheet row a
// Left and a Right one.
enum class ProblemSide { Left, Right };

// The sign the quiz shows and the sign written to the user file and printed on paper. Division shows code page 437's
// "÷" but writes "/", which every printer and text file can hold.
std::string_view screenGlyph(Operation operation);
std::string_view fileGlyph(Operation operation);

// The operation of a menu letter in either case, or none for any other letter.
std::optional<Operation> operationForLetter(char letter);

}  // namespace figgleberry
