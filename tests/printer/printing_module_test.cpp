/*
 * Tests the port that loads printing from a shared module at run time, once with the built module
 * and once with files that cannot be loaded. Both tests print through a channel, so a failed load
 * shows as the error a printout raises and as text in failureReason.
 */
#include "platform/printer/printing_module.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "console/device_error.h"
#include "console/printer_channel.h"
#include "printer/cups_scheduler.h"
#include "support/child_process.h"
#include "support/scripted_rig.h"
#include "support/unloadable_modules.h"

namespace figgleberry {
namespace {

// Only the test that really prints uses this fixture; the load failures are a plain TEST and so
// also run where no scheduler can.
class PrintingModuleTest : public testing::SchedulerTest {};

TEST_F(PrintingModuleTest, TheBuiltModulePrintsThroughTheScheduler) {
    scheduler->addKeepingQueue("module");
    setenv("LPDEST", "module", 1);
    PrintingModulePort port(FIGGLEBERRY_PRINTING_MODULE_FILE);
    testing::ChannelRig printerRig(port);
    PrinterChannel& printer = printerRig.printer;
    printer.printLine("loaded");
    // Ends the job; nextKeptJob waits for a finished one.
    printer.endPrintout();
    EXPECT_EQ(port.failureReason(), "");
    EXPECT_EQ(scheduler->nextKeptJob(), "loaded\r\n");
}

TEST(PrintingModule, AModuleThatCannotBeLoadedIsNoPrinterAndSaysWhy) {
    testing::TemporaryFolder folder;
    for (const auto& module : testing::unloadableModules(folder, "printing.so")) {
        SCOPED_TRACE(module.string());
        PrintingModulePort port(module);
        testing::ChannelRig printerRig(port);
        PrinterChannel& printer = printerRig.printer;
        EXPECT_EQ(testing::errorNumberOf([&] { printer.printLine("lost"); }), ErrorNumber::DeviceUnavailable);
        EXPECT_FALSE(printer.isOpen());
        EXPECT_NE(port.failureReason().find("printing needs its module " + module.string()), std::string::npos)
            << port.failureReason();
        // The loader's own reason follows: what it could not open or read.
        EXPECT_GT(port.failureReason().size(), ("printing needs its module " + module.string()).size() + 30);
    }
}

}  // namespace
}  // namespace figgleberry
