/*
 * Turns a caught device error into one of three outcomes: a return, so that the caller goes on, a
 * RestartRequested or a ProgramExit. handleError guards the decision with the errorHandling state,
 * dispatch makes it from the error number and the place of the catch, and stopProgram is the way
 * out for everything else.
 */
#include "records/error_handler.h"

#include <chrono>
#include <string>

#include "board/notice_box.h"
#include "console/keyboard_flush.h"
#include "program/control_flow.h"
#include "program/entry_field.h"

namespace figgleberry {
namespace {

constexpr auto kPauseBeforeLastKey = std::chrono::milliseconds(500);
constexpr int kStoppedStatus = 1;

bool isPrinterError(std::int16_t number) {
    return number == ErrorNumber::DeviceTimeout || number == ErrorNumber::DeviceFault ||
           number == ErrorNumber::OutOfPaper;
}

std::string stopMessage(const DeviceError& error) {
    return std::string(errorMessage(error.number())) + " in " + error.where();
}

// Only a non-empty poll ends the wait; a return of awaitKeyPress alone does not.
void waitForOneKey(Program& program) {
    while (program.console.pollKey().empty()) {
        program.console.awaitKeyPress();
    }
}

// Handles the error or stops; returns only where the error resumes at `here`.
void dispatch(Program& program, const DeviceError& error, ResumePoint here) {
    const std::int16_t number = error.number();
    // The same printer error caught at another place falls through to stopProgram.
    if (isPrinterError(number) && here == ResumePoint::PrintMenu) {
        program.files.close();
        showNotice(program.console, NoticeBox::PrinterNotResponding);
        return;
    }
    if (number == ErrorNumber::InputPastEndOfFile && here == ResumePoint::AfterMissedProblemRead) {
        // assign(1, ' ') rather than = " ": GCC 12 at -O2 warns falsely (-Wrestrict) on the latter.
        program.state.rightLine.assign(1, ' ');
        return;
    }
    // Unlike the two cases above, this one is taken wherever the error was caught.
    if (number == ErrorNumber::PermissionDenied) {
        showNotice(program.console, NoticeBox::WriteProtected);
        resetProgramState(program);
        throw RestartRequested{};
    }
    stopProgram(program, error);
}

}  // namespace

void installErrorHandler(Program& program) {
    program.errorHandling = ErrorHandling::Installed;
}

void handleError(Program& program, const DeviceError& error, ResumePoint here) {
    if (program.errorHandling != ErrorHandling::Installed) {
        stopProgram(program, error);
    }
    // While this is Running, a nested call of handleError stops the program instead of handling
    // again.
    program.errorHandling = ErrorHandling::Running;
    program.state.errorNumber = error.number();
    try {
        dispatch(program, error, here);
    } catch (const DeviceError& whileHandling) {
        // When the handling itself fails, the new error is the one reported, not the first.
        stopProgram(program, whileHandling);
    }
    // Reached only when dispatch returns; a restart or a stop passes this line by.
    program.errorHandling = ErrorHandling::Installed;
}

void stopProgram(Program& program, const DeviceError& error) {
    program.errorHandling = ErrorHandling::Off;
    Console& console = program.console;
    const std::string message = stopMessage(error);
    console.printLine();
    console.printLine(message);
    try {
        program.closeAllChannels();
    } catch (const DeviceError&) {
        // The program ends on the first error; a second one while closing would only hide it.
    }
    program.speaker.reset();
    console.printLine();
    console.print("Hit any key to return to system");
    // The pause and then the flush drop keys hit before or just as the prompt appears, so that a
    // stray key doesn't take the message away unread.
    console.idle(kPauseBeforeLastKey);
    flushKeyboard(program.console);
    waitForOneKey(program);
    console.printLine();
    console.present();
    throw ProgramExit{kStoppedStatus, message};
}

}  // namespace figgleberry
