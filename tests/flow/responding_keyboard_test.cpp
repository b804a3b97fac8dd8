#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/scripted_rig.h"

namespace figgleberry {
namespace {

using testing::ScriptedRig;

// A child that only ever presses a key the program ignores (an arrow at the name prompt), as a
// quiz child pressing Esc would if Esc were broken: the session must end with a failure that
// says so, instead of answering forever while the script grows.
TEST(RespondingKeyboard, AChildAnsweringWithoutEndFailsAfterItsLimit) {
    ScriptedRig rig;
    rig.keyboard.responseLimit = 50;
    int responses = 0;
    rig.keyboard.respond = [&] {
        ++responses;
        rig.keys.pressExtended(0x48);  // the up arrow
    };
    std::optional<int> status = 0;
    EXPECT_NONFATAL_FAILURE(status = rig.run(), "answered 50 times");
    EXPECT_EQ(status, std::nullopt) << "the session ends as an exhausted script does";
    EXPECT_EQ(responses, 50);
}

}  // namespace
}  // namespace figgleberry
