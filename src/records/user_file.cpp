#include "records/user_file.h"

#include "board/erasers.h"
#include "board/notice_box.h"

namespace figgleberry {
namespace {

constexpr std::size_t kNameLetters = 8;

}  // namespace

std::string userFileNameFor(std::string_view userName) {
    return std::string(userName.substr(0, kNameLetters)) + ".DAT";
}

void createUserFile(Program& program) {
    program.state.userFileName = userFileNameFor(program.state.userName);
    program.files.openForAppend(program.state.userFileName);
    program.files.close();
}

void logMissedProblem(Program& program, Operation operation, std::int16_t first, std::int16_t second) {
    FileChannel& files = program.files;
    files.openForAppend(program.state.userFileName);
    files.printNumber(first);
    files.print(fileGlyph(operation));
    files.printNumber(second);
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
