#pragma once

namespace figgleberry {

// The quiz's score line on row 23, where the title line stands outside a quiz: the header
// "QUESTION      CORRECT     INCORRECT" from column 2 and the three counts under its words.
inline constexpr int kScoreRow = 23;
inline constexpr int kQuestionNumberColumn = 10;
inline constexpr int kCorrectCountColumn = 23;
inline constexpr int kIncorrectCountColumn = 37;

}  // namespace figgleberry
