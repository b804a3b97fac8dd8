#include "quiz/quiz_loop.h"

#include <array>

#include "board/erasers.h"
#include "board/faces.h"
#include "board/title_line.h"
#include "console/screen_text.h"
#include "flow/entry_field.h"
#include "quiz/answer_feedback.h"
#include "quiz/problems.h"
#include "quiz/quiz_tunes.h"

namespace figgleberry {
namespace {

constexpr std::int16_t kQuestions = 25;
constexpr int kScoreRow = 23;
constexpr int kQuestionNumberColumn = 10;
constexpr int kEquationRow = 5;
constexpr int kClosingWaitSeconds = 9;

constexpr std::array kQuizOpening{
    ScreenText{5, 5, 15, 2, "This quiz "},
    ScreenText{6, 5, 15, 2, "will have "},
    ScreenText{7, 5, 10, 2, "   25     "},
    ScreenText{8, 5, 15, 2, "questions."},
};
constexpr ScreenText kEnterANumber{17, 8, 8, 2, "  (Enter a number 1 - 9)"};

constexpr std::array kCongratulations{
    ScreenText{9, 6, 10, 2, "CONGRATULATIONS!"},
    ScreenText{10, 6, 10, 2, " You  Finished! "},
    ScreenText{16, 7, 15, 2, "Look below to see your score."},
};

// A short name leaves room for the longer question.
constexpr std::size_t kShortNameLetters = 5;

void askForTheHighestNumber(Program& program) {
    Console& console = program.console;
    const bool shortName = program.state.userName.size() <= kShortNameLetters;
    console.setColor(10, 2);
    console.locate(15, shortName ? 3 : 5);
    console.printLine(program.state.userName + ",");
    console.setColor(15, 2);
    console.locate(15, shortName ? 9 : 17);
    console.printLine(shortName ? "what's the highest you know?" : "how high can you go?");
}

void showQuestionNumber(Program& program) {
    Console& console = program.console;
    console.setColor(14, 0);
    console.locate(kScoreRow, kQuestionNumberColumn);
    console.printNumber(program.state.questionNumber);
}

}  // namespace

void askHighestNumber(Program& program) {
    drawScreenTexts(program.console, kQuizOpening);
    askForTheHighestNumber(program);
    drawScreenTexts(program.console, {&kEnterANumber, 1});
    program.console.setColor(15, 2);
    drawFace(program, SmileFace);
    readEntryField(program, HighestNumberField);
    clearBoard(program);
}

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
    clearBoard(program);
    playWinningTune(program);
    drawFace(program, LaughFace);
    drawScreenTexts(program.console, kCongratulations);
}

void runQuiz(Program& program, Operation operation) {
    GameState& state = program.state;
    clearBoard(program);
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
        if (first) {
            showScoreHeader(program);
        }
        showQuestionNumber(program);
        drawProblem(program, operation, ProblemSide::Left);
        solveProblem(state, operation);
        showEquation(program, operation);
        readEntryField(program, AnswerField);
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
        flushKeyboard(program);
    }
    state.quitRequested = 0;
    drawTitleLine(program);
    clearBoard(program);
}

}  // namespace figgleberry
