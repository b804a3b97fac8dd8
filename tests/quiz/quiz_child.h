#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/scripted_rig.h"

namespace figgleberry::testing {

// The code page 437 bytes of `length` cells of a row.
std::string rawCells(const ScreenBuffer& screen, int row, int column, int length);

// One question as the child met it at the answer prompt.
struct SeenQuestion {
    int first = 0;
    std::string glyph;  // code page 437
    int second = 0;
    int answer = 0;  // worked out by the child
    bool answeredWrong = false;
    std::string questionCells;   // row 23 from column 10, 4 cells
    std::string correctCells;    // row 23 from column 23, 4 cells
    std::string incorrectCells;  // row 23 from column 37, 4 cells
};

// A child who plays through the whole program by looking at the screen: types the name, picks
// the menu letters in turn (Esc at the menu once none is left), types the highest number, reads
// each equation off row 5, works it out and types the answer, or one more than it for the
// questions chosen to be wrong.
struct QuizChild {
    explicit QuizChild(ScriptedRig& rig);

    std::string name = "Jenny";
    std::deque<std::string> menuLetters;
    std::string highestNumber = "9";
    std::set<int> wrongQuestions;         // question numbers answered wrong
    std::optional<int> escapeAtQuestion;  // Esc in the answer field of that question
    bool escapeAtHighestNumber = false;
    // Keys typed after each answer while its reaction shows: a digit during the right answer's
    // tune and one during its wait, a digit during the wrong answer's wait.
    bool typesDuringReactions = false;

    std::vector<SeenQuestion> questions;
    int namePrompts = 0;
    std::vector<std::string> titleRowAtMenu;  // row 23 at each menu prompt
    std::optional<std::chrono::nanoseconds> escapeTime;
    std::vector<std::chrono::nanoseconds> menuTimes;

private:
    void respond();
    void answer();
    void type(const std::string& keys);

    ScriptedRig& rig_;
    int otherScreens_ = 0;
};

}  // namespace figgleberry::testing
