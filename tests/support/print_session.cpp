/*
 * Plays a list of prompts and answers by hooking into the rig's keyboard. When the program waits
 * with nothing typed, the hook checks the screen and types the next keys; returning without typing
 * leaves the script exhausted, which ends the run with nullopt.
 */
#include "support/print_session.h"

#include <gtest/gtest.h>

#include <chrono>

#include "support/screen_check.h"

namespace figgleberry::testing {

PrintSession::PrintSession(ScriptedRig& rig, std::vector<Step> steps) : rig_(rig), steps_(std::move(steps)) {
    // Holds `this`, so the session must stay in place and alive while the rig runs.
    rig_.keyboard.respond = [this] {
        if (lost_ || next_ == steps_.size()) {
            return;
        }
        const Step& step = steps_[next_];
        if (!screenShows(rig_.screen(), step.shown)) {
            ADD_FAILURE() << "step " << next_ + 1 << " waits for \"" << step.shown << "\"; the screen shows:\n"
                          << [&] {
                                 std::string rows;
                                 for (int row = 1; row <= 25; ++row) {
                                     rows += rig_.row(row) + "\n";
                                 }
                                 return rows;
                             }();
            lost_ = true;
            return;
        }
        ++next_;
        if (step.check) {
            step.check();
        }
        rig_.keys.type(step.keys, std::chrono::milliseconds(300), std::chrono::milliseconds(100));
    };
}

bool PrintSession::run() {
    EXPECT_EQ(rig_.run(), std::nullopt) << rig_.exitMessage;
    // A failed `check` is recorded by the test framework and does not turn this false.
    return !lost_ && next_ == steps_.size();
}

}  // namespace figgleberry::testing
