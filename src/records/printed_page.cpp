/*
 * Writes the building blocks of the printouts to the printer channel: blank lines, the two headers
 * and a single problem. It also blanks the control bytes of a line bound for paper.
 */
#include "records/printed_page.h"

#include <string>

#include "console/fixed_text.h"
#include "program/problems.h"
#include "program/version.h"

namespace figgleberry {
namespace {

constexpr int kTitleColumn = 33;
constexpr std::string_view kTitleName = "FIGGLEBERRY ";
constexpr auto kTitle = centredText<kTitleName.size() + kShownVersion.size()>({kTitleName, kShownVersion});
constexpr std::string_view kMargin = "    ";
// After the margin of 4 the rule ends in column 76. The reminder text ends in column 66, which
// leaves 67 to 76 for a date of ten characters.
constexpr std::string_view kReminderRule = "------------------------------------------------------------------------";
static_assert(kReminderRule.size() == 72);

}  // namespace

void printBlankLine(Program& program) {
    program.printer.printLine("     ");
}

void printTitleHeader(Program& program) {
    PrinterChannel& printer = program.printer;
    printBlankLine(program);
    printBlankLine(program);
    printer.tab(kTitleColumn);
    printer.printLine(kTitle.view());
    printer.tab(kTitleColumn);
    // The rule under the title is as long as the title.
    printer.printLine(std::string(kTitle.bytes.size(), '-'));
    printBlankLine(program);
}

void printReminderHeader(Program& program) {
    PrinterChannel& printer = program.printer;
    printer.print(kMargin);
    printer.print(kReminderText);
    printer.printLine(program.console.dateText());
    printer.print(kMargin);
    printer.printLine(kReminderRule);
}

void printProblem(Program& program, Operation operation, ProblemSide side) {
    PrinterChannel& printer = program.printer;
    // The state holds both sides at once, so a caller may draw the two problems first and print
    // them afterwards.
    const ShownOperands operands = shownOperands(program.state, operation, side);
    printer.printNumber(operands.first);
    printer.print(fileGlyph(operation));
    printer.printNumber(operands.second);
    printer.print("=");
}

std::string printableLine(std::string_view line) {
    std::string printable(line);
    for (char& byte : printable) {
        // Where char is signed, a byte of 128 or more would be negative and count as below 32; the
        // cast keeps such characters. A form feed, 12, becomes a blank, and the line keeps its
        // length.
        const auto code = static_cast<unsigned char>(byte);
        if (code < 32 || code == 127) {
            byte = ' ';
        }
    }
    return printable;
}

}  // namespace figgleberry
