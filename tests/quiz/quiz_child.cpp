/*
 * Plays the child's part by reading the screen and typing keys. The rig's keyboard calls respond,
 * which recognises the prompt by its text and the underscore in its input field, then types what
 * the test chose or hands an equation to answer. Along the way it records questions, menu times
 * and title rows, which the tests read once the run is over.
 */
#include "quiz_child.h"

#include <cctype>

namespace figgleberry::testing {
namespace {

constexpr char kEnter[] = "\r";
constexpr char kEscape[] = "\x1b";
// Kept as a plain char, like the bytes from rawCells, so that the two compare equal whether or not
// char is signed.
constexpr char kDivisionSign = '\xF6';

// Skips anything but digits, so blanks around a number do no harm; cells without a digit give 0.
int numberIn(const std::string& cells) {
    int value = 0;
    for (const char c : cells) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            value = value * 10 + (c - '0');
        }
    }
    return value;
}

int workOut(int first, char sign, int second) {
    switch (sign) {
        case '+': return first + second;
        case '-': return first - second;
        case 'x': return first * second;
        case kDivisionSign: return first / second;
        default: return -1;
    }
}

}  // namespace

std::string rawCells(const ScreenBuffer& screen, int row, int column, int length) {
    std::string text;
    for (int offset = 0; offset < length; ++offset) {
        text += static_cast<char>(screen.at(row, column + offset).glyph);
    }
    return text;
}

// The callback holds this, so set the child up before the run, and keep it alive and in place
// while the rig can call it.
QuizChild::QuizChild(ScriptedRig& rig) : rig_(rig) {
    rig_.keyboard.respond = [this] { respond(); };
}

void QuizChild::type(const std::string& keys) {
    rig_.keys.type(keys, std::chrono::milliseconds(300), std::chrono::milliseconds(100));
}

void QuizChild::respond() {
    const ScreenBuffer& screen = rig_.screen();
    const auto shows = [&](int row, int column, const std::string& text) {
        return rawCells(screen, row, column, static_cast<int>(text.size())) == text;
    };
    if (shows(15, 4, "What is your first name?") && shows(15, 29, "_")) {
        ++namePrompts;
        type(name + kEnter);
    } else if (shows(17, 38, "_") && (rig_.cells(17, 11, 26) == "what would you like to do?" ||
                                      rig_.cells(17, 14, 23) == "what do you want to do?")) {
        titleRowAtMenu.push_back(rig_.row(23));
        menuTimes.push_back(rig_.clock.now());
        if (menuLetters.empty()) {
            type(kEscape);
        } else {
            type(menuLetters.front() + kEnter);
            menuLetters.pop_front();
        }
    } else if (shows(17, 8, "  (Enter a number 1 - 9)") && shows(15, 38, "_")) {
        if (escapeAtHighestNumber) {
            escapeTime = rig_.clock.now();
            type(kEscape);
        } else {
            type(highestNumber + kEnter);
        }
    } else if (shows(5, 12, "=") && shows(5, 14, "_")) {
        // Unrecognised screens get Enter three times at most in the child's lifetime; the count is
        // not reset.
        answer();
    } else if (++otherScreens_ <= 3) {
        // The credits before the end wait for any key.
        type(kEnter);
    }
}

void QuizChild::answer() {
    const ScreenBuffer& screen = rig_.screen();
    SeenQuestion seen;
    seen.first = numberIn(rawCells(screen, 5, 5, 3));
    seen.glyph = rawCells(screen, 5, 8, 1);
    seen.second = numberIn(rawCells(screen, 5, 9, 3));
    seen.answer = workOut(seen.first, seen.glyph[0], seen.second);
    seen.questionCells = rawCells(screen, 23, 10, 4);
    seen.correctCells = rawCells(screen, 23, 23, 4);
    seen.incorrectCells = rawCells(screen, 23, 37, 4);
    const int number = static_cast<int>(questions.size()) + 1;
    // The Esc question is recorded too, with answeredWrong left false, and gets no reaction keys.
    // Numbers run on across the quizzes of a session.
    if (escapeAtQuestion == number) {
        escapeTime = rig_.clock.now();
        questions.push_back(seen);
        type(kEscape);
        return;
    }
    seen.answeredWrong = wrongQuestions.count(number) > 0;
    questions.push_back(seen);
    // One more than the right answer can't equal it, and the remainder keeps it to two digits: 81
    // becomes 82, 99 would become 0.
    type(std::to_string(seen.answeredWrong ? (seen.answer + 1) % 100 : seen.answer) + kEnter);
    if (typesDuringReactions) {
        // The right answer's tune lasts 0.875 s, then it holds for 1 s; the wrong answer holds 5 s.
        rig_.keys.type("3", std::chrono::milliseconds(200));
        if (!seen.answeredWrong) {
            rig_.keys.type("4", std::chrono::milliseconds(900));
        }
    }
}

}  // namespace figgleberry::testing
