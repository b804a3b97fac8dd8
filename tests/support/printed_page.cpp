/*
 * Builds the expected lines of a printout and compares the printed text with them, collecting the
 * digits that stand where the pattern has '#'. The worksheet is the common page head plus the
 * problems, and expectPage takes any such list of lines.
 */
#include "support/printed_page.h"

#include <gtest/gtest.h>

namespace figgleberry::testing {

std::vector<std::string> expectedPageHead(std::string_view reminder, std::string_view date) {
    const std::string blankLine(5, ' ');
    return {
        blankLine,
        blankLine,
        std::string(32, ' ') + "FIGGLEBERRY v1.5",
        std::string(32, ' ') + "----------------",
        blankLine,
        "    " + std::string(reminder) + std::string(date),
        "    " + std::string(72, '-'),
        blankLine,
        blankLine,
    };
}

std::vector<std::string> expectedWorksheet(std::string_view reminder, std::string_view date,
                                           const std::string& problem) {
    std::vector<std::string> page = expectedPageHead(reminder, date);
    // Twelve rows of two problems and a last one alone make 25. With the 9 head lines the page has
    // 9 + 12 * 4 + 1 = 58 lines.
    for (int row = 1; row <= 12; ++row) {
        page.push_back(problem + std::string(33, ' ') + problem);
        page.insert(page.end(), 3, std::string(5, ' '));
    }
    page.push_back(problem);
    return page;
}

std::vector<std::vector<int>> expectPage(const std::string& printout, const std::vector<std::string>& expected) {
    std::vector<std::vector<int>> digits;
    std::size_t start = 0;
    for (std::size_t number = 0; number < expected.size(); ++number) {
        SCOPED_TRACE(::testing::Message() << "page line " << number + 1);
        const std::size_t end = printout.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "the printout ends before this line; it was:\n" << printout;
            return digits;
        }
        const std::string line = printout.substr(start, end - start);
        start = end + 2;
        const std::string& want = expected[number];
        std::vector<int> found;
        // Lines of unequal length are not compared by column, so the indexing below stays within
        // both; a mismatch ends the loop as well.
        bool same = line.size() == want.size();
        for (std::size_t column = 0; same && column < want.size(); ++column) {
            if (want[column] == '#') {
                same = line[column] >= '0' && line[column] <= '9';
                found.push_back(line[column] - '0');
            } else {
                same = line[column] == want[column];
            }
        }
        EXPECT_TRUE(same) << "printed:  [" << line << "]\nexpected: [" << want << "]";
        // Lines without '#' add an empty list, so index i stays page line i + 1: the first
        // problems are at index 9.
        digits.push_back(found);
    }
    // Nothing may follow the last line end, not even a single control character.
    EXPECT_EQ(printout.substr(start), "") << "lines after page line " << expected.size();
    return digits;
}

}  // namespace figgleberry::testing
