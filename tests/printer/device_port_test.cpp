/*
 * Checks how a port that writes straight to a device file sorts the paths it is given: devices
 * that take or refuse bytes, paths that are no printer, and terminals. Printing goes through a
 * PrinterChannel, so the tests see the error number the channel raises and, for rejected paths,
 * the reason the port keeps. The terminal check is called directly with device numbers, so none of
 * those devices has to exist.
 */
#include "platform/printer/device_port.h"

#include <gtest/gtest.h>
#include <sys/sysmacros.h>

#include <fstream>
#include <string>

#include "console/device_error.h"
#include "console/printer_channel.h"
#include "support/scripted_rig.h"

namespace figgleberry {
namespace {

// Returns the number of the DeviceError that the first line raises, or 0 when it is printed. The
// channel is new for each call, so the port is opened here.
std::int16_t errorOfFirstLine(PrinterPort& port) {
    testing::ChannelRig printerRig(port);
    PrinterChannel& printer = printerRig.printer;
    try {
        printer.printLine("7 + 5 =");
    } catch (const DeviceError& error) {
        return error.number();
    }
    return 0;
}

TEST(DevicePort, ACharacterDeviceTakesTheBytes) {
    DevicePort port("/dev/null", "PRINTER");
    EXPECT_EQ(errorOfFirstLine(port), 0);
}

// Linux fails every write to /dev/full with ENOSPC, the write error that counts as out of paper.
TEST(DevicePort, ADeviceThatIsFullIsOutOfPaper) {
    DevicePort port("/dev/full", "PRINTER");
    EXPECT_EQ(errorOfFirstLine(port), ErrorNumber::OutOfPaper);
}

TEST(DevicePort, WhatIsNoPrinterIsUnavailableWithItsReason) {
    testing::TemporaryFolder folder;
    const auto plainFile = folder.path() / "printer";
    // The unnamed stream closes at the end of this statement, so the file exists before the port
    // looks at it.
    std::ofstream(plainFile) << "";
    const struct {
        std::filesystem::path path;
        std::string reason;
    } cases[] = {
        {plainFile, "PRINTER names " + plainFile.string() + ", which is not a printer's device (such as /dev/usb/lp0)"},
        {folder.path(),
         "PRINTER names " + folder.path().string() + ", which is not a printer's device (such as /dev/usb/lp0)"},
        {folder.path() / "missing",
         "PRINTER names a device that does not exist: " + (folder.path() / "missing").string()},
        {"/dev/tty", "PRINTER names a terminal, not a printer: /dev/tty"},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path.string());
        DevicePort port(path, "PRINTER");
        EXPECT_EQ(errorOfFirstLine(port), ErrorNumber::DeviceUnavailable);
        EXPECT_EQ(port.failureReason(), reason);
    }
}

TEST(DevicePort, TerminalsPeopleTypeAtAreNoPrinters) {
    const struct {
        unsigned int major;
        unsigned int minor;
        bool terminal;
    } cases[] = {
        {5, 0, true},     // /dev/tty
        {5, 1, true},     // /dev/console
        {4, 1, true},     // /dev/tty1
        {136, 3, true},   // /dev/pts/3
        {4, 64, false},   // /dev/ttyS0, a serial line
        {188, 0, false},  // /dev/ttyUSB0
        {6, 0, false},    // /dev/lp0
        {180, 0, false},  // /dev/usb/lp0
    };
    for (const auto& device : cases) {
        SCOPED_TRACE(std::to_string(device.major) + ":" + std::to_string(device.minor));
        // With an empty list of own terminals, the device number alone decides: 4:1 is a screen
        // and 4:64 is not, though they share a major number.
        EXPECT_EQ(isInteractiveTerminal(makedev(device.major, device.minor), {}), device.terminal);
    }
    // A serial line that is the game's own terminal is a screen too.
    EXPECT_TRUE(isInteractiveTerminal(makedev(4, 64), {makedev(1, 3), makedev(4, 64)}));
}

}  // namespace
}  // namespace figgleberry
