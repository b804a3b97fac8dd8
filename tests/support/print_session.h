#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/scripted_rig.h"

namespace figgleberry::testing {

// A child working through the game one prompt at a time: at each wait for a key, the next step
// expects a text on the screen, runs its check, then types its keys. When the steps run out,
// or a step does not find its text, the session ends.
class PrintSession {
public:
    struct Step {
        std::string shown;  // a text the screen shows at this wait
        std::string keys;
        std::function<void()> check = {};
    };

    PrintSession(ScriptedRig& rig, std::vector<Step> steps);
    // Runs the whole session; true when every step was met.
    bool run();

private:
    ScriptedRig& rig_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    bool lost_ = false;
};

// Texts that tell the waits apart.
inline const std::string kNamePrompt = "What is your first name?";
inline const std::string kMainMenuShown = "nformation";
inline const std::string kPrintMenuShown = "Print 25 Problems";
inline const std::string kHighestNumberShown = "(Enter a number 1 - 9)";
inline const std::string kPrinterNoticeShown = "is not responding";

}  // namespace figgleberry::testing
