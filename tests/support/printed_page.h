#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace figgleberry::testing {

// Lines 1 to 9 that both printouts open with, typed from the page table; `reminder` is the
// 62-character reminder text, whose wording is the game's own choice.
std::vector<std::string> expectedPageHead(std::string_view reminder, std::string_view date);

// The worksheet page of the page table, with `problem` (such as " # + # =") in every problem's place.
std::vector<std::string> expectedWorksheet(std::string_view reminder, std::string_view date,
                                           const std::string& problem);

// Expects the printout to be exactly `expected`, every line ended by 13, 10, where a '#' in an
// expected line stands for any one digit. Returns the digits found, line by line (a failure
// names the line).
std::vector<std::vector<int>> expectPage(const std::string& printout, const std::vector<std::string>& expected);

}  // namespace figgleberry::testing
