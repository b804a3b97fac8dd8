/*
 * Pins how printoutText turns a printer's code page 437 bytes into Unicode text.
 */
#include "platform/web/printout_text.h"

#include <gtest/gtest.h>

namespace figgleberry {
namespace {

TEST(PrintoutTextTest, EachLineEndIsOneLineFeedAndEveryOtherByteItsGlyph) {
    // The last two CR LF pairs end the ÷ line and an empty one.
    const std::vector<std::uint8_t> bytes{' ', '1', '2', ' ', '+', 13, 10, 0xF6, 13, 10, 13, 10};
    EXPECT_EQ(printoutText(bytes), " 12 +\n÷\n\n");
}

TEST(PrintoutTextTest, ACarriageReturnWithoutItsLineFeedIsAGlyph) {
    EXPECT_EQ(printoutText({'a', 13, 'b', 13}), "a♪b♪");
}

}  // namespace
}  // namespace figgleberry
