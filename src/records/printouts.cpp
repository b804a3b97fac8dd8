/*
 * Prints the two kinds of page the print menu offers: fresh problems for a worksheet, and the user
 * file's lines two to a row. Both share the page head and the three blank lines after a full row,
 * and both show a notice before and after printing. A printer error isn't caught here; it travels
 * up to the print menu, whose handler closes the file before the menu is drawn again.
 */
#include "board/erasers.h"
#include "board/highest_number_question.h"
#include "board/notice_box.h"
#include "console/device_error.h"
#include "program/problems.h"
#include "records/error_handler.h"
#include "records/print_menu.h"
#include "records/printed_page.h"
#include "records/user_file.h"

namespace figgleberry {
namespace {

constexpr std::int16_t kWorksheetRows = 12;

void printPageHead(Program& program) {
    printTitleHeader(program);
    printReminderHeader(program);
    printBlankLine(program);
    printBlankLine(program);
}

void printRowGap(Program& program) {
    for (int line = 0; line < 3; ++line) {
        printBlankLine(program);
    }
}

void printWorksheetPage(Program& program, Operation operation) {
    GameState& state = program.state;
    PrinterChannel& printer = program.printer;
    printPageHead(program);
    for (state.questionNumber = 1; state.questionNumber <= kWorksheetRows; ++state.questionNumber) {
        drawProblem(program, operation, ProblemSide::Left);
        drawProblem(program, operation, ProblemSide::Right);
        printProblem(program, operation, ProblemSide::Left);
        printer.tab(kRightColumn);
        printProblem(program, operation, ProblemSide::Right);
        printer.printLine();
        printRowGap(program);
    }
    // The 25th problem, alone in the left column.
    drawProblem(program, operation, ProblemSide::Left);
    printProblem(program, operation, ProblemSide::Left);
    printer.printLine();
    printer.endPrintout();
}

}  // namespace

void printWorksheet(Program& program, Operation operation) {
    GameState& state = program.state;
    // One copy per request; the counter tells a printed worksheet (2) from a cancelled one (1).
    for (state.copyCounter = 1; state.copyCounter <= 1; ++state.copyCounter) {
        clearBoard(program.console);
        askHighestNumber(program);
        if (state.quitRequested == 1) {
            break;
        }
        if (operation == Operation::Division) {
            setDivisionRange(state);
        }
        clearBoard(program.console);
        showNotice(program.console, NoticeBox::Printing);
        printWorksheetPage(program, operation);
        showNotice(program.console, NoticeBox::AllDone);
    }
    state.quitRequested = 0;
    clearBoard(program.console);
}

void printMissedProblems(Program& program) {
    GameState& state = program.state;
    PrinterChannel& printer = program.printer;
    FileChannel& file = program.files;
    clearBoard(program.console);
    // Opening comes before the notice and the page head, so a file that fails to open puts nothing
    // on paper.
    openMissedProblems(program);
    showNotice(program.console, NoticeBox::Printing);
    printPageHead(program);
    // An empty file still gives a page, with its head and no rows.
    while (!file.atEnd()) {
        state.leftLine = file.readLine();
        // Three lines in the file give two rows, the second with a blank right side. This read has
        // its own catch because the same error caught in the print menu would stop the program.
        try {
            state.rightLine = file.readLine();
        } catch (const DeviceError& error) {
            // An odd last line: the handler leaves a single blank for the right side.
            handleError(program, error, ResumePoint::AfterMissedProblemRead);
        }
        printer.print(printableLine(state.leftLine));
        printer.tab(kRightColumn);
        printer.printLine(printableLine(state.rightLine));
        printRowGap(program);
    }
    file.close();
    printer.endPrintout();
    showNotice(program.console, NoticeBox::AllDone);
    clearBoard(program.console);
}

}  // namespace figgleberry
