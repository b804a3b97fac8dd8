/*
 * Checks, with tables of window and screen sizes, where a 640x400 frame is placed and which zoom
 * is the default. An expected placement reads left, top, width, height, and each failure prints
 * the size it belongs to.
 */
#include "platform/glyphs/frame_placement.h"

#include <gtest/gtest.h>

namespace figgleberry {
namespace {

// 1920x1080 holds the frame 3 times across but only 2 times down, so the zoom is 2 and the bars
// are (1920 - 1280) / 2 = 320 and (1080 - 800) / 2 = 140. Odd remainders round down: 639 / 2 gives
// 319.
TEST(FramePlacement, TheLargestWholeZoomCentredWithBlackBars) {
    const struct {
        int width;
        int height;
        FramePlacement expected;
    } cases[] = {
        {640, 400, {0, 0, 640, 400}},         // exactly one zoom
        {1279, 799, {319, 199, 640, 400}},    // just short of two
        {1280, 800, {0, 0, 1280, 800}},       // two
        {1920, 1080, {320, 140, 1280, 800}},  // a full HD screen: bars on all sides
        {3840, 2160, {320, 80, 3200, 2000}},  // a 4K screen: zoom 5, set by the height
        {2000, 400, {680, 0, 640, 400}},      // a wide strip
    };
    for (const auto& c : cases) {
        EXPECT_EQ(placeFrame(c.width, c.height), c.expected) << c.width << "x" << c.height;
    }
}

// Below zoom 1 the tighter side sets the scale: 639 wide gives 639 * 400 / 640 = 399 high, and 401
// / 2 = 200 above it.
TEST(FramePlacement, ASmallWindowGetsTheWholeFrameShrunk) {
    const struct {
        int width;
        int height;
        FramePlacement expected;
    } cases[] = {
        {320, 200, {0, 0, 320, 200}},
        {639, 800, {0, 200, 639, 399}},
        {640, 200, {160, 0, 320, 200}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(placeFrame(c.width, c.height), c.expected) << c.width << "x" << c.height;
    }
}

// A zoom that merely fits is not enough: 1440x870 could hold 1280x800 but gets 1. The zoom is
// still 1 at 640x400, where no room is left.
TEST(FramePlacement, DefaultZoomLeavesRoomOnTheScreen) {
    const struct {
        int width;
        int height;
        int zoom;
    } cases[] = {
        {1024, 768, 1},  {1366, 738, 1},  {1440, 870, 1}, {1920, 1050, 2},
        {2560, 1400, 3}, {3840, 2100, 4}, {640, 400, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(defaultZoom(c.width, c.height), c.zoom) << c.width << "x" << c.height;
    }
}

}  // namespace
}  // namespace figgleberry
