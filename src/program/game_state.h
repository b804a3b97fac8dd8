#pragma once

#include <cstdint>
#include <string>

#include "program/division_table.h"

namespace figgleberry {

// The one program-wide record. Every field is 0 or empty at start-up and after Change User;
// strings are code page 437 text.
struct GameState {
    std::string userName;
    std::string userFileName;
    std::string menuChoice;
    std::string printChoice;
    std::int16_t correctCount = 0;
    std::int16_t incorrectCount = 0;
    std::int16_t questionNumber = 0;
    std::int16_t quitRequested = 0;
    std::int16_t highestNumber = 0;
    std::int16_t firstOperand = 0;
    std::int16_t secondOperand = 0;
    std::int16_t correctAnswer = 0;
    std::int16_t typedAnswer = 0;
    std::int16_t divisionRange = 0;
    std::int16_t divisionIndex = 0;
    std::int16_t rightFirstOperand = 0;
    std::int16_t rightSecondOperand = 0;
    std::int16_t copyCounter = 0;
    std::int16_t rightDivisionIndex = 0;
    std::string leftLine;
    std::string rightLine;
    std::int16_t errorNumber = 0;
    DivisionTable divisionTable{};
};

}  // namespace figgleberry
