#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/printer_port.h"

namespace figgleberry {

// A printer for tests: keeps every byte it takes, split into printouts, and fails on demand.
class FakePrinterPort : public PrinterPort {
public:
    // keepBytes = false only counts them, so that a long printout costs no memory.
    explicit FakePrinterPort(bool keepBytes = true);

    PrinterStatus open() override;
    PrinterStatus write(std::uint8_t byte) override;
    PrinterStatus endPrintout() override;
    void close() override;
    PrinterStatus answer(std::chrono::nanoseconds longest) override;
    void abandon() override;

    // The byte with this 0-based number (counted over every byte offered since the start) is
    // refused with `status`, once; the bytes after it are taken again.
    void failAtByte(std::uint64_t byteNumber, PrinterStatus status);
    // Every later open() reports `status` (Ready makes the printer present again).
    void setOpenStatus(PrinterStatus status) { openStatus_ = status; }
    // Every later operation reports Busy and gives its status at the `calls`-th answer() (0: at
    // once, as a local printer does); an abandoned operation never happens.
    void answerAfter(int calls) { answerDelay_ = calls; }

    // Everything taken since the start, and the printouts that were ended.
    const std::string& bytes() const { return bytes_; }
    const std::vector<std::string>& printouts() const { return printouts_; }
    std::uint64_t byteCount() const { return byteCount_; }
    bool isOpen() const { return open_; }
    int opens() const { return opens_; }
    int answersAsked() const { return answersAsked_; }
    int abandons() const { return abandons_; }

private:
    PrinterStatus reply(std::function<PrinterStatus()> operation);

    bool keepBytes_;
    int answerDelay_ = 0;
    int answersLeft_ = 0;
    std::function<PrinterStatus()> held_;
    int answersAsked_ = 0;
    int abandons_ = 0;
    PrinterStatus openStatus_ = PrinterStatus::Ready;
    std::optional<std::uint64_t> failingByte_;
    PrinterStatus failure_ = PrinterStatus::Ready;
    std::uint64_t offered_ = 0;
    std::uint64_t byteCount_ = 0;
    std::string bytes_;
    std::size_t printoutStart_ = 0;
    std::vector<std::string> printouts_;
    bool open_ = false;
    int opens_ = 0;
};

}  // namespace figgleberry
