/*
 * Runs a quiz from the highest-number question to the closing tune, with its progress held in the
 * shared game state. A round draws a problem, solves it, shows it, reads the child's answer and
 * hands the outcome to one of two reactions. Esc is seen through quitRequested, which the loop
 * tests after the places that ask for input. A finished and a stopped quiz share the same last
 * steps.
 */
#include "quiz/quiz_loop.h"

#include <array>

#include "board/erasers.h"
#include "board/faces.h"
#include "board/highest_number_question.h"
#include "board/title_line.h"
#include "console/keyboard_flush.h"
#include "console/screen_text.h"
#include "program/entry_field.h"
#include "program/problems.h"
#include "quiz/answer_feedback.h"
#include "quiz/quiz_tunes.h"
#include "quiz/score_line.h"

namespace figgleberry {
namespace {

constexpr std::int16_t kQuestions = 25;
constexpr int kEquationRow = 5;
constexpr int kClosingWaitSeconds = 9;

constexpr std::array kCongratulations{
    ScreenText{9, 6, 10, 2, "CONGRATULATIONS!"},
    ScreenText{10, 6, 10, 2, " You  Finished! "},
    ScreenText{16, 7, 15, 2, "Look below to see your score."},
};

// The number only grows, from 1 to 25, so a new one covers the last and nothing needs erasing.
void showQuestionNumber(Program& program) {
    Console& console = program.console;
    console.setColor(14, 0);
    console.locate(kScoreRow, kQuestionNumberColumn);
    console.printNumber(program.state.questionNumber);
}

}  // namespace

void showScoreHeader(Program& program) {
    program.console.setColor(7, 0);
    program.console.locate(kScoreRow, 2);
    program.console.printLine("QUESTION      CORRECT     INCORRECT");
}

void showEquation(Program& program, Operation operation) {
    Console& console = program.console;
    const ShownOperands operands = shownOperands(program.state, operation);
    console.setColor(15, 2);
    // Blanks first: they erase the previous answer.
    console.locate(kEquationRow, 14);
    console.print("   ");
    console.locate(kEquationRow, 5);
    // From column 5, the number 12 takes columns 5 to 8 with a blank on either side, so the sign
    // has to be printed after it to win column 8.
    console.printNumber(operands.first);
    // A two-digit dividend's trailing blank gives way to the sign.
    console.locate(kEquationRow, 8);
    console.print(screenGlyph(operation));
    console.locate(kEquationRow, 9);
    console.printNumber(operands.second);
    console.locate(kEquationRow, 12);
    console.printLine("=");
}

void showCongratulations(Program& program) {
    clearBoard(program.console);
    playWinningTune(program);
    drawFace(program.console, LaughFace);
    drawScreenTexts(program.console, kCongratulations);
}

void runQuiz(Program& program, Operation operation) {
    GameState& state = program.state;
    clearBoard(program.console);
    state.correctCount = 0;
    state.incorrectCount = 0;
    for (state.questionNumber = 1; state.questionNumber <= kQuestions; ++state.questionNumber) {
        const bool first = state.questionNumber == 1;
        if (first) {
            askHighestNumber(program);
        }
        if (state.quitRequested == 1) {
            break;
        }
        if (first && operation == Operation::Division) {
            setDivisionRange(state);
        }
        // The header goes before the number: it runs from column 2 to 36, and its blanks would
        // wipe a number already standing at column 10.
        if (first) {
            showScoreHeader(program);
        }
        showQuestionNumber(program);
        drawProblem(program, operation, ProblemSide::Left);
        solveProblem(state, operation);
        showEquation(program, operation);
        readEntryField(program, AnswerField);
        // Esc in the answer field leaves before the judging, so the open problem counts neither as
        // right nor as wrong.
        if (state.quitRequested == 1) {
            break;
        }
        if (state.correctAnswer != state.typedAnswer) {
            reactToWrongAnswer(program, operation);
        } else {
            reactToRightAnswer(program);
        }
    }
    if (state.quitRequested != 1) {
        showCongratulations(program);
        program.console.sleep(kClosingWaitSeconds);
        // Keys pressed during the nine seconds must not act on the next screen.
        flushKeyboard(program.console);
    }
    // The print menu and the next quiz read the same flag; left at 1, it could close the one or
    // end the other at once.
    state.quitRequested = 0;
    drawTitleLine(program.console);
    clearBoard(program.console);
}

}  // namespace figgleberry
