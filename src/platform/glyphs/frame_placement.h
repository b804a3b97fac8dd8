#pragma once

namespace figgleberry {

// Where the frame lands in the window's drawable area, in drawable pixels.
struct FramePlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const FramePlacement&, const FramePlacement&) = default;
};

// The largest whole multiple of the frame that fits, centred with black bars, so that every font
// pixel is the same number of screen pixels and stays sharp. A drawable smaller than the frame
// gets the frame shrunk to fit, keeping its proportions, rather than cut off.
FramePlacement placeFrame(int drawableWidth, int drawableHeight);

// The whole-number zoom for a new window: the largest that leaves room for the desktop's panels and
// the window's title bar within the usable area of the screen, and at least 1.
int defaultZoom(int usableWidth, int usableHeight);

}  // namespace figgleberry
