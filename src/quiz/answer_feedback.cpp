#include "quiz/answer_feedback.h"

#include "board/erasers.h"
#include "board/faces.h"
#include "console/keyboard_flush.h"
#include "program/entry_field.h"
#include "program/problems.h"
#include "quiz/praise.h"
#include "quiz/quiz_tunes.h"
#include "quiz/score_line.h"
#include "records/user_file.h"

namespace figgleberry {
namespace {

constexpr int kWrongToneHertz = 150;
constexpr float kWrongToneTicks = 8;

// Holds the reaction on the screen; a key ends the wait early, and no key typed meanwhile
// reaches the next answer.
void holdReaction(Program& program, int seconds) {
    program.console.sleep(seconds);
    flushKeyboard(program.console);
}

// The wider signs of multiplication and division start one column further left.
int correctEquationColumn(Operation operation) {
    return operation == Operation::Addition || operation == Operation::Subtraction ? 25 : 24;
}

}  // namespace

void reactToRightAnswer(Program& program) {
    GameState& state = program.state;
    Console& console = program.console;
    playWinningTune(program);
    ++state.correctCount;
    console.setColor(10, 0);
    console.locate(kScoreRow, kCorrectCountColumn);
    console.printNumber(state.correctCount);
    console.setColor(15, 2);
    drawFace(program.console, LaughFace);
    showPraise(program);
    holdReaction(program, 1);
    clearFaceArea(program.console);
}

void reactToWrongAnswer(Program& program, Operation operation) {
    GameState& state = program.state;
    Console& console = program.console;
    const ShownOperands operands = shownOperands(state, operation);
    // On the disk before anything of the reaction shows: a game ended while "No" is on the
    // screen must not lose the miss the child has already seen. A failure waits until the child
    // has seen the whole reaction.
    MissedProblemEntry miss(program, operation, operands.first, operands.second);
    ++state.incorrectCount;
    console.setColor(12, 0);
    console.locate(kScoreRow, kIncorrectCountColumn);
    console.printNumber(state.incorrectCount);
    console.setColor(15, 2);
    console.locate(13, 29);
    console.printLine("No");
    drawFace(program.console, GrimaceFace);
    program.speaker.tone(kWrongToneHertz, kWrongToneTicks);

    console.setColor(15, 2);
    console.locate(15, correctEquationColumn(operation));
    console.printNumber(operands.first);
    console.print(screenGlyph(operation));
    console.printNumber(operands.second);
    console.print("=");
    console.printNumberLine(state.correctAnswer);
    console.sleep(5);
    // Keys typed while a file another program held was waited for go with the reaction too.
    miss.waitForTheFile();
    flushKeyboard(console);
    miss.raiseAnyFailure();
    clearFaceArea(program.console);
}

}  // namespace figgleberry
