#include "platform/printer/device_port.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "console/device_error.h"
#include "console/printer_channel.h"
#include "support/scripted_rig.h"

namespace figgleberry {
namespace {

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
    DevicePort port("/dev/null");
    EXPECT_EQ(errorOfFirstLine(port), 0);
}

TEST(DevicePort, ADeviceThatIsFullIsOutOfPaper) {
    DevicePort port("/dev/full");
    EXPECT_EQ(errorOfFirstLine(port), ErrorNumber::OutOfPaper);
}

TEST(DevicePort, WhatIsNoCharacterDeviceIsUnavailable) {
    testing::TemporaryFolder folder;
    const auto plainFile = folder.path() / "printer";
    std::ofstream(plainFile) << "";
    for (const auto& path : {plainFile, folder.path() / "missing", folder.path()}) {
        SCOPED_TRACE(path.string());
        DevicePort port(path);
        EXPECT_EQ(errorOfFirstLine(port), ErrorNumber::DeviceUnavailable);
    }
}

}  // namespace
}  // namespace figgleberry
