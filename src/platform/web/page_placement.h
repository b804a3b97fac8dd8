#pragma once

#include "platform/glyphs/frame_placement.h"

namespace figgleberry {

// Where the frame goes on the page's canvas, in device pixels, and the whole zoom its glyphs are
// drawn at before they are placed there. Where the largest whole zoom that fits fills at least 80 %
// of the largest frame that fits, the frame is that zoom, crisp, with black bars; otherwise it is
// drawn at the next whole zoom and scaled down smoothly to the largest frame that fits, which keeps
// every glyph legible on a small or high-density screen (a picture shrunk pixel by pixel drops
// whole rows and columns of the font). The scaled frame keeps the frame's proportions exactly.
struct PagePlacement {
    FramePlacement place;
    int drawZoom = 1;

    bool crisp() const;
    friend bool operator==(const PagePlacement&, const PagePlacement&) = default;
};

PagePlacement placeFrameOnPage(int canvasWidth, int canvasHeight);

}  // namespace figgleberry
