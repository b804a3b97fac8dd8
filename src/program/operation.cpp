/*
 * Keeps each operation's menu letter and signs in one table, which the glyph functions index and
 * the letter lookup searches.
 */
#include "program/operation.h"

#include <array>
#include <cctype>

#include "platform/cp437.h"

namespace figgleberry {
namespace {

struct OperationSigns {
    Operation operation;
    char letter;
    std::string_view screenGlyph;
    std::string_view fileGlyph;
};

// The table holds only a view of this sign, so the text needs a constant that lives as long.
constexpr Cp437Text kDivisionSign{"÷"};

// Rows must stay in the order of the Operation enumerators, because signsOf uses the enum value as
// the index.
constexpr std::array kOperationSigns{
    OperationSigns{Operation::Addition, 'A', "+", "+"},
    OperationSigns{Operation::Subtraction, 'S', "-", "-"},
    OperationSigns{Operation::Multiplication, 'M', "x", "x"},
    OperationSigns{Operation::Division, 'D', kDivisionSign.view(), "/"},
};

const OperationSigns& signsOf(Operation operation) {
    return kOperationSigns[static_cast<std::size_t>(operation)];
}

}  // namespace

std::string_view screenGlyph(Operation operation) {
    return signsOf(operation).screenGlyph;
}
std::string_view fileGlyph(Operation operation) {
    return signsOf(operation).fileGlyph;
}

std::optional<Operation> operationForLetter(char letter) {
    // std::toupper is undefined for negative values other than EOF, which a character above 127
    // could become without the cast.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    for (const auto& signs : kOperationSigns) {
        if (signs.letter == upper) {
            return signs.operation;
        }
    }
    return std::nullopt;
}

}  // namespace figgleberry
