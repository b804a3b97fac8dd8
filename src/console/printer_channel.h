#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "platform/printer_port.h"

namespace figgleberry {

// The line printer as the game sees it: items printed like the Console's onto 80-column lines,
// every line end the two bytes 13, 10, never a form feed. The port is opened by the first
// operation after start or after close(). A failing byte raises its numbered error; the bytes
// before it stay printed and the channel stays open with its head where it was.
//
// A printer that takes its time (a print scheduler) is waited for through the Console, keys and
// a request to end the program taken meanwhile, for at most `answerLimit` per operation; one
// that has not answered by then is not responding (24), as a printer that is switched off. One
// that takes every line at once is not waited for, yet the keyboard is looked at between lines
// all the same: a long printout never keeps a request to end the program waiting.
class PrinterChannel {
public:
    static constexpr int printerWidth = 80;
    static constexpr std::chrono::seconds answerLimit{5};

    PrinterChannel(PrinterPort& port, Console& console);

    void print(std::string_view text);
    void printLine(std::string_view text = {});
    void printNumber(std::int16_t number);
    void printNumberLine(std::int16_t number);
    // Moves the head to 1-based column n by sending blanks, ending the line first if it is past it.
    void tab(int column);
    // Called after the last line of a printout, so that a spooled printout goes to paper now.
    void endPrintout();
    // Lets go of the printer; the next operation opens it again.
    void close();

    bool isOpen() const { return printerOpen_; }
    int headColumn() const { return headColumn_; }

private:
    void openIfClosed(const char* where);
    void printItem(std::string_view text, bool endLine, const char* where);
    void lineEnd(const char* where);
    void send(std::uint8_t byte, const char* where);
    void write(std::uint8_t byte, const char* where);
    PrinterStatus answerOf(PrinterStatus status);
    void lookAtKeyboard();
    void letGoAsItStands();

    PrinterPort& port_;
    Console& console_;
    bool printerOpen_ = false;
    int headColumn_ = 0;
    std::chrono::nanoseconds nextLook_{};
};

}  // namespace figgleberry
