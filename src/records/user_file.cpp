/*
 * Keeps a user's missed problems in a text file named after the user, opened and closed again for
 * each line written. The first try at writing doesn't wait for a file held elsewhere. The retry
 * and the raising of a failure are separate calls, made in that order, so that a caller can show
 * its reaction in between.
 */
#include "records/user_file.h"

#include <algorithm>

#include "board/erasers.h"
#include "board/notice_box.h"

namespace figgleberry {
namespace {

constexpr std::size_t kNameLetters = 8;

}  // namespace

// A name of fewer than eight characters is used whole. "Christopher" gives "Christop.DAT", and two
// names that agree in their first eight characters share one file.
std::string userFileNameFor(std::string_view userName) {
    return std::string(userName.substr(0, kNameLetters)) + ".DAT";
}

void createUserFile(Program& program) {
    program.state.userFileName = userFileNameFor(program.state.userName);
    // Opening for append makes a missing file and keeps the lines of an old one, so nothing needs
    // to be written.
    program.files.openForAppend(program.state.userFileName);
    program.files.close();
}

void logMissedProblem(Program& program, Operation operation, std::int16_t first, std::int16_t second) {
    MissedProblemEntry entry(program, operation, first, second);
    entry.waitForTheFile();
    entry.raiseAnyFailure();
}

MissedProblemEntry::MissedProblemEntry(Program& program, Operation operation, std::int16_t first, std::int16_t second)
    : program_(program), operation_(operation), first_(first), second_(second), judged_(program.console.now()) {
    // Neither kind of error leaves the constructor, so the reaction can go on; a lock is only
    // noted, for the later try.
    try {
        append(std::chrono::nanoseconds::zero());
    } catch (const FileLocked&) {
        heldByAnother_ = true;
    } catch (const DeviceError& error) {
        failure_ = error;
    }
}

void MissedProblemEntry::waitForTheFile() {
    if (!heldByAnother_) {
        return;
    }
    // Cleared first, so that a second call doesn't append the line again.
    heldByAnother_ = false;
    const auto waited = program_.console.now() - judged_;
    try {
        // The time since the judging comes off the patience. Once that is used up, max turns the
        // negative rest into zero, and one last try is made without waiting.
        append(std::max(FileChannel::kLockPatience - waited, std::chrono::nanoseconds::zero()));
    } catch (const DeviceError& error) {
        failure_ = error;
    }
}

void MissedProblemEntry::raiseAnyFailure() const {
    if (failure_) {
        throw *failure_;
    }
}

void MissedProblemEntry::append(std::chrono::nanoseconds lockPatience) {
    FileChannel& files = program_.files;
    files.openForAppend(program_.state.userFileName, lockPatience);
    files.printNumber(first_);
    files.print(fileGlyph(operation_));
    files.printNumber(second_);
    files.printLine("=");
    files.close();
}

void emptyUserFile(Program& program) {
    clearBoard(program.console);
    showNotice(program.console, NoticeBox::Sweep);
    // Deleted and made again rather than cut short, so that a file that is missing or
    // protected stops here with its own error.
    program.files.remove(program.state.userFileName);
    program.files.openForAppend(program.state.userFileName);
    program.files.close();
    showNotice(program.console, NoticeBox::AllDone);
    clearBoard(program.console);
}

void openMissedProblems(Program& program) {
    program.files.openForInput(program.state.userFileName);
}

}  // namespace figgleberry
