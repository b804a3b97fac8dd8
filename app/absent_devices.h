#pragma once

#include "console/tone_queue.h"
#include "platform/printer_port.h"
#include "platform/tone_output.h"

namespace figgleberry {

// Stand-ins for the sound and printer backends while the game has none to offer: tunes are
// skipped at once, so nothing waits for music that cannot sound, and printing finds no printer.
class SkippedTones : public ToneOutput {
public:
    void attach(ToneQueue& queue) override { queue_ = &queue; }
    void detach() override { queue_ = nullptr; }
    void start() override {
        // The final take() finds the queue empty and ends the entry taken before it.
        while (queue_ != nullptr && queue_->take({})) {
        }
    }
    void silence() override {}

private:
    ToneQueue* queue_ = nullptr;
};

class NoPrinter : public PrinterPort {
public:
    PrinterStatus open() override { return PrinterStatus::Unavailable; }
    PrinterStatus write(std::uint8_t) override { return PrinterStatus::Unavailable; }
    PrinterStatus endPrintout() override { return PrinterStatus::Ready; }
    void close() override {}
};

}  // namespace figgleberry
