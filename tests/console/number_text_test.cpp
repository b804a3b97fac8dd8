/*
 * Checks that 16-bit numbers, out to both ends of their range, become a minus sign or a blank, the
 * digits and one trailing blank.
 */
#include "console/number_text.h"

#include <gtest/gtest.h>

namespace figgleberry {
namespace {

TEST(NumberText, SignDigitsAndOneTrailingBlank) {
    const struct {
        std::int16_t number;
        const char* text;
    } cases[] = {
        {0, " 0 "},  {9, " 9 "},  {25, " 25 "},       {81, " 81 "},
        {-1, "-1 "}, {-7, "-7 "}, {32767, " 32767 "}, {-32768, "-32768 "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(numberText(c.number), c.text) << c.number;
    }
}

}  // namespace
}  // namespace figgleberry
