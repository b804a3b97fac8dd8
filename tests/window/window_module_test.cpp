#include "platform/window/window_module.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/termination.h"
#include "support/scripted_rig.h"
#include "support/unloadable_modules.h"

namespace figgleberry {
namespace {

using namespace std::chrono_literals;

// The game's window comes from the module the build made; its keys and its end cross back.
TEST(WindowModule, TheBuiltModuleOpensTheWindowAndItsCloseEndsTheWait) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const auto window = openWindow(FIGGLEBERRY_WINDOW_MODULE_FILE, loadUnifont(unifontSearchPath()));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->nextKey(0ns));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_THROW(window->nextKey(std::nullopt), TerminationRequested);
}

TEST(WindowModule, AModuleThatCannotBeLoadedIsAWindowErrorThatSaysWhy) {
    testing::TemporaryFolder folder;
    for (const auto& module : testing::unloadableModules(folder, "window.so")) {
        SCOPED_TRACE(module.string());
        const std::string expected = "cannot open a window: the window needs its module " + module.string();
        try {
            openWindow(module, loadUnifont(unifontSearchPath()));
            ADD_FAILURE() << "a window opened without its module";
        } catch (const WindowError& error) {
            const std::string message = error.what();
            EXPECT_EQ(message.rfind(expected, 0), 0U) << message;
            // The loader's own reason follows: what it could not open or read.
            EXPECT_GT(message.size(), expected.size() + 30) << message;
        }
    }
}

}  // namespace
}  // namespace figgleberry
