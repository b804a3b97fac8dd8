#include "platform/web/page_placement.h"

#include <gtest/gtest.h>

namespace figgleberry {
namespace {

TEST(PagePlacement, CrispWholeZoomWhereItFillsFourFifthsElseTheNextZoomScaledDown) {
    const struct {
        int width;
        int height;
        PagePlacement expected;
        bool crisp;
    } cases[] = {
        {640, 400, {{0, 0, 640, 400}, 1}, true},
        {1280, 800, {{0, 0, 1280, 800}, 2}, true},
        // Zoom 2 is 1280 of the 1500 that fit: 85 %, crisp with bars.
        {1500, 1000, {{110, 100, 1280, 800}, 2}, true},
        // Zoom 1 is 640 of the 1000 that fit: 64 %, so zoom 2 shrunk to 1000 x 625.
        {1000, 700, {{0, 37, 1000, 625}, 2}, false},
        // Exactly four fifths: crisp.
        {800, 500, {{80, 50, 640, 400}, 1}, true},
        {850, 531, {{1, 0, 848, 530}, 2}, false},  // 640 of 848: 75 %
        // Below one zoom: zoom 1 scaled down, never a picture shrunk pixel by pixel.
        {320, 480, {{0, 140, 320, 200}, 1}, false},
        {390, 200, {{35, 0, 320, 200}, 1}, false},
        // A phone held upright at three device pixels per CSS pixel: 1170 wide.
        {1170, 1500, {{1, 385, 1168, 730}, 2}, false},
        {3840, 2160, {{320, 80, 3200, 2000}, 5}, true},
    };
    for (const auto& c : cases) {
        const PagePlacement placed = placeFrameOnPage(c.width, c.height);
        EXPECT_EQ(placed, c.expected) << c.width << "x" << c.height;
        EXPECT_EQ(placed.crisp(), c.crisp) << c.width << "x" << c.height;
    }
}

}  // namespace
}  // namespace figgleberry
