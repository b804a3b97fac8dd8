#pragma once

#include <filesystem>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/printer_port.h"
#include "platform/tone_output.h"

namespace figgleberry {

// The real-world backends one program runs on, chosen by main or by a test.
struct Devices {
    Display& display;
    Keyboard& keyboard;
    Clock& clock;
    // The folder that holds the user files (the current directory when the game is played).
    std::filesystem::path folder;
    PrinterPort& printer;
    ToneOutput& tones;
};

}  // namespace figgleberry
