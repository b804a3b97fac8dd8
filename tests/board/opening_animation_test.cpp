#include "board/opening_animation.h"

#include <gtest/gtest.h>

#include "board/animation_pause.h"
#include "board/frame.h"
#include "support/scripted_rig.h"

namespace figgleberry {
namespace {

using namespace std::chrono_literals;
using testing::ScriptedRig;

// Rows 4 to 12 of columns 20 to 38, as the opening shows them on the Board that drawFrame left:
// the grimace has no row 12, so the Board's blocks still show there.
// clang-format off
const std::vector<std::string> kGrimace{
    "                   ",
    "      ┌┐    ┌┐     ",
    "      ▀┘    ▀┘     ",
    "         │         ",
    "         ╘         ",
    "                   ",
    "      ┬▄▄▄▄▄▄┬     ",
    "      └──────┘     ",
    "███████████████████",
};
const std::vector<std::string> kBlink{
    "                   ",
    "      __    __     ",
    "                   ",
    "         │         ",
    "         ╘         ",
    "                   ",
    "     └────────┘    ",
    "                   ",
    "                   ",
};
const std::vector<std::string> kGlance{
    "      -      -     ",
    "      ┌▄    ┌▄     ",
    "      └┘    └┘     ",
    "         │         ",
    "         ╘         ",
    "                   ",
    "     └┬▄▄▄▄▄▄┬┘    ",
    "      │▀▀▀▀▀▀│     ",
    "      └──────┘     ",
};
const std::vector<std::string> kLaugh{
    "      _      _     ",
    "      ┌┐    ┌┐     ",
    "      ▀┘    ▀┘     ",
    "         │         ",
    "         ╘         ",
    "                   ",
    "     └┬▄▄▄▄▄▄┬┘    ",
    "      │▀▀▀▀▀▀│     ",
    "      └──────┘     ",
};
// clang-format on

std::vector<std::string> faceArea(const ScreenBuffer& screen) {
    std::vector<std::string> rows;
    for (int row = 4; row <= 12; ++row) {
        ScreenBuffer part;
        part.width = 19;
        for (int offset = 0; offset < 19; ++offset) {
            part.at(1, 1 + offset) = screen.at(row, 20 + offset);
        }
        rows.push_back(glyphRow(part, 1));
    }
    return rows;
}

struct Shown {
    std::vector<std::string> face;
    std::chrono::nanoseconds since;
};

TEST(OpeningAnimation, TheFirstTuneThenFourPicturesAFifthOfASecondApartWhileTheSecondSounds) {
    ScriptedRig rig;
    rig.program.console.setWidth(40);
    drawFrame(rig.program.console);
    std::vector<Shown> shown;
    rig.display.observe([&](const ScreenBuffer& screen, std::chrono::nanoseconds time) {
        auto face = faceArea(screen);
        if (shown.empty() || shown.back().face != face) {
            shown.push_back({std::move(face), time});
        }
    });
    rig.keys.type("Jo", 300ms, 300ms);  // typed during the tune and the pictures
    playOpeningAnimation(rig.program);
    const auto end = rig.clock.now();

    // The Board as drawFrame left it shows while the first tune plays.
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0].face, std::vector<std::string>(9, "███████████████████"));
    const std::vector<std::string>* expected[] = {&kGrimace, &kBlink, &kGlance, &kLaugh};
    for (std::size_t index = 1; index < shown.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(shown[index].face, *expected[index - 1]);
        const auto next = index + 1 < shown.size() ? shown[index + 1].since : end;
        // The time of day counts hundredths, so a pause may begin up to 0.01 s after its reading.
        EXPECT_GE(next - shown[index].since, 190ms);
        EXPECT_LE(next - shown[index].since, 220ms);
    }

    // O4 C D E F G, then A B in the octave the first tune left, a pause and O5 C.
    std::vector<int> notes;
    std::vector<std::chrono::nanoseconds> starts;
    std::vector<std::chrono::nanoseconds> ends;
    for (const auto& tone : rig.tones.played()) {
        if (tone.entry.counted && tone.entry.frequency != 0) {
            notes.push_back(tone.entry.frequency);
            starts.push_back(tone.start);
            ends.push_back(tone.end);
        }
    }
    ASSERT_EQ(notes, (std::vector<int>{1047, 1175, 1319, 1397, 1568, 1760, 1976, 2093}));
    const auto grimace = shown[1].since;
    EXPECT_LE(ends[4], grimace) << "the first tune has ended before the first picture";
    EXPECT_GE(starts[5], grimace);
    EXPECT_LT(starts[7], end) << "the second tune sounds while the pictures follow";

    EXPECT_EQ(rig.program.console.pollKey(), "J");
    EXPECT_EQ(rig.program.console.pollKey(), "o");
}

TEST(AnimationPause, LastsAFifthOfASecondAlsoAcrossMidnight) {
    const CalendarTime starts[] = {
        {1996, 3, 5, 10, 0, 0, 0},    {1996, 3, 5, 23, 59, 59, 79}, {1996, 3, 5, 23, 59, 59, 85},
        {1996, 3, 5, 23, 59, 59, 90}, {1996, 3, 5, 23, 59, 59, 99}, {1996, 3, 6, 0, 0, 0, 0},
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.second * 100 + start.hundredths);
        ScriptedRig rig(start);
        animationPause(rig.program.console);
        EXPECT_GE(rig.clock.now(), 200ms);
        EXPECT_LE(rig.clock.now(), 220ms);
    }
}

}  // namespace
}  // namespace figgleberry
