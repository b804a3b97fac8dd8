/*
 * Runs the user-file functions against a real folder and judges them by the bytes left on disk,
 * the mode the program's file is left in and the error numbers raised. Most tests follow the order
 * a game does: createUserFile turns state.userName into state.userFileName, and the logging,
 * reading and emptying calls then work on that file. Time, keys and screen come from the
 * ScriptedRig, so waits and notices can be checked exactly. The last test puts two rigs on one
 * folder and uses the printer as the moment to switch from one game to the other.
 */
#include "records/user_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <utility>

#include "board/erasers.h"
#include "board/frame.h"
#include "console/device_error.h"
#include "console/shared_folder.h"
#include "records/error_handler.h"
#include "records/print_menu.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/scripted_rig.h"

namespace figgleberry {
namespace {

using testing::namesIn;
using testing::readBytes;
using testing::writeBytes;

using testing::errorNumberOf;
using testing::ScriptedRig;

TEST(UserFileName, FirstEightLettersAsTyped) {
    const struct {
        const char* userName;
        const char* fileName;
    } cases[] = {
        {"Jo", "Jo.DAT"},
        {"Jenny", "Jenny.DAT"},
        {"Jonathan", "Jonathan.DAT"},
        {"Alexandra", "Alexandr.DAT"},
        {"Christophe", "Christop.DAT"},
        {"Alexandria", "Alexandr.DAT"},
        {"Alexander", "Alexande.DAT"},
        {"jENNY", "jENNY.DAT"},
        {"Z", "Z.DAT"},
    };
    // Names that agree in their first eight letters share a file: Alexandra and Alexandria both
    // give Alexandr.DAT, while Alexander gives Alexande.DAT.
    for (const auto& c : cases) {
        EXPECT_EQ(userFileNameFor(c.userName), c.fileName) << c.userName;
    }
}

class UserFile : public ::testing::Test {
protected:
    // The frame must be drawn at width 40 because the emptying test later compares whole rows with
    // its edges. The file name is not set here, so each test calls createUserFile before anything
    // that needs it.
    void SetUp() override {
        rig.program.console.setWidth(40);
        drawFrame(rig.program.console);
        state.userName = "Jenny";
    }
    std::filesystem::path file(std::string_view name) const { return rig.folder / std::string(name); }
    ScriptedRig rig;
    // Must stay below rig: members are initialised in declaration order, and this reference binds
    // into it.
    GameState& state = rig.program.state;
};

TEST_F(UserFile, CreatingMakesAnEmptyFileAndKeepsAnExistingOne) {
    createUserFile(rig.program);
    EXPECT_EQ(state.userFileName, "Jenny.DAT");
    // Fatal on failure, since file_size throws for a missing file.
    ASSERT_TRUE(std::filesystem::exists(file("Jenny.DAT")));
    EXPECT_EQ(std::filesystem::file_size(file("Jenny.DAT")), 0u);

    // Stands for an earlier session's record; a second createUserFile that truncated would lose
    // it.
    writeBytes(file("Jenny.DAT"), " 9 - 4 =\r\n");
    createUserFile(rig.program);
    EXPECT_EQ(readBytes(file("Jenny.DAT")), " 9 - 4 =\r\n");
    EXPECT_EQ(rig.program.files.mode(), FileMode::Closed);
}

TEST_F(UserFile, LoggedProblemsAreLinesInTheOrderMissed) {
    createUserFile(rig.program);
    logMissedProblem(rig.program, Operation::Addition, 7, 5);
    EXPECT_EQ(readBytes(file("Jenny.DAT")), std::string("\x20\x37\x20\x2B\x20\x35\x20\x3D\x0D\x0A"));
    logMissedProblem(rig.program, Operation::Division, 56, 7);
    logMissedProblem(rig.program, Operation::Subtraction, 9, 4);
    logMissedProblem(rig.program, Operation::Multiplication, 3, 8);
    logMissedProblem(rig.program, Operation::Addition, 0, 9);
    logMissedProblem(rig.program, Operation::Division, 81, 9);
    // Lines stand in call order, each with one leading space whether the first number has one
    // digit or two, as in " 9 - 4 =" and " 81 / 9 =".
    EXPECT_EQ(readBytes(file("Jenny.DAT")), std::string("\x20\x37\x20\x2B\x20\x35\x20\x3D\x0D\x0A"
                                                        "\x20\x35\x36\x20\x2F\x20\x37\x20\x3D\x0D\x0A") +
                                                " 9 - 4 =\r\n 3 x 8 =\r\n 0 + 9 =\r\n 81 / 9 =\r\n");
    // Logging leaves nothing open between misses.
    EXPECT_EQ(rig.program.files.mode(), FileMode::Closed);
}

TEST_F(UserFile, ANameInAnotherCaseFindsTheSameFile) {
    writeBytes(file("JENNY.DAT"), " 3 x 8 =\r\n");
    createUserFile(rig.program);
    logMissedProblem(rig.program, Operation::Addition, 7, 5);
    EXPECT_EQ(readBytes(file("JENNY.DAT")), " 3 x 8 =\r\n 7 + 5 =\r\n");
    // Holds only where the folder tells case apart; elsewhere Jenny.DAT would be found as
    // JENNY.DAT.
    EXPECT_FALSE(std::filesystem::exists(file("Jenny.DAT")));

    state.userName = "jenny";
    createUserFile(rig.program);
    openMissedProblems(rig.program);
    EXPECT_EQ(rig.program.files.readLine(), " 3 x 8 =");
    EXPECT_EQ(rig.program.files.readLine(), " 7 + 5 =");
    EXPECT_TRUE(rig.program.files.atEnd());
    // openMissedProblems leaves the file open for input, so the reader has to close it before the
    // file is emptied.
    rig.program.files.close();

    // Made again empty under the name as typed now; still one file.
    emptyUserFile(rig.program);
    // The names lock may keep its own file in this folder, which is no user's record; erasing by
    // value does nothing if it is absent.
    std::set<std::string> userFiles = namesIn(rig.folder);
    userFiles.erase(std::string(FolderNamesLock::kFileName));
    EXPECT_EQ(userFiles, std::set<std::string>{"jenny.DAT"});
    EXPECT_EQ(readBytes(file("jenny.DAT")), "");
}

TEST_F(UserFile, EmptyYourFileSweepsThenSaysAllDoneAndLeaves0Bytes) {
    createUserFile(rig.program);
    logMissedProblem(rig.program, Operation::Addition, 7, 5);
    logMissedProblem(rig.program, Operation::Division, 56, 7);
    std::vector<std::string> notices;
    // Looks at row 12 on every screen reported and stores a notice only when it differs from the
    // last one stored, so a notice that stays up over several screens counts once.
    rig.display.observe([&](const ScreenBuffer& screen, std::chrono::nanoseconds) {
        const std::string line = glyphRow(screen, 12);
        for (const char* notice : {"Sweep...Sweep...", "All  Done"}) {
            if (line.find(notice) != std::string::npos && (notices.empty() || notices.back() != notice)) {
                notices.push_back(notice);
            }
        }
    });
    // A key typed during the first notice is discarded; the second notice waits out its second.
    rig.keys.type("x", std::chrono::milliseconds(300));
    emptyUserFile(rig.program);
    EXPECT_EQ((std::vector<std::string>{"Sweep...Sweep...", "All  Done"}), notices);
    EXPECT_EQ(std::filesystem::file_size(file("Jenny.DAT")), 0u);
    // Together with the empty poll below, this shows that the "x" was taken from the keyboard and
    // dropped, not left to answer the next prompt.
    EXPECT_TRUE(rig.keys.exhausted());
    EXPECT_TRUE(rig.program.console.pollKey().empty());
    // Both notices must be wiped, leaving the frame's edges with blanks between them.
    for (int row = 2; row <= 18; ++row) {
        EXPECT_EQ(glyphRow(rig.screen(), row), "▓                                      ▓") << row;
    }
}

TEST_F(UserFile, EmptyingAFileDeletedBehindTheProgramsBackIs53) {
    createUserFile(rig.program);
    std::filesystem::remove(file("Jenny.DAT"));
    EXPECT_EQ(errorNumberOf([&] { emptyUserFile(rig.program); }), ErrorNumber::FileNotFound);
}

TEST_F(UserFile, OpenMissedProblemsReadsTheLinesBack) {
    createUserFile(rig.program);
    logMissedProblem(rig.program, Operation::Multiplication, 3, 8);
    openMissedProblems(rig.program);
    EXPECT_EQ(rig.program.files.mode(), FileMode::Input);
    EXPECT_EQ(rig.program.files.readLine(), " 3 x 8 =");
    // The only line has been read, so another read raises an error instead of returning an empty
    // line; loops must test atEnd() first.
    EXPECT_EQ(errorNumberOf([&] { rig.program.files.readLine(); }), ErrorNumber::InputPastEndOfFile);
}

// A printer that lets another game of the same child answer wrong while the page prints.
class PrinterWhileTheOtherGamePlays : public PrinterPort {
public:
    explicit PrinterWhileTheOtherGamePlays(std::function<void()> otherGame) : otherGame_(std::move(otherGame)) {}
    PrinterStatus open() override { return paper.open(); }
    PrinterStatus write(std::uint8_t byte) override {
        if (otherGame_) {
            // Emptying the member before the call makes the other game play once, ahead of the
            // first byte, even if write were entered again meanwhile.
            std::exchange(otherGame_, {})();
        }
        return paper.write(byte);
    }
    PrinterStatus endPrintout() override { return paper.endPrintout(); }
    void close() override { paper.close(); }

    FakePrinterPort paper;

private:
    std::function<void()> otherGame_;
};

// Two games of one child in one folder: one prints the missed list while the other's quiz logs
// a miss. The printout holds the file only while it reads bytes, so the miss is written at once,
// whole, and the page goes on to the end of the file, the new line with it.
TEST(SharedUserFile, AMissedListPrintingDoesNotHoldUpTheOtherGamesQuiz) {
    // Declared before both rigs so that it outlives them.
    testing::TemporaryFolder folder;
    writeBytes(folder.path() / "Jenny.DAT", " 3 + 4 =\r\n 8 - 2 =\r\n");
    ScriptedRig quizGame(testing::kScriptStart, folder.path());
    quizGame.program.state.userFileName = "Jenny.DAT";
    // Starts at -1 so that a callback that never ran cannot pass for a log without error; the zero
    // wait alone would not tell.
    int quizError = -1;
    std::chrono::nanoseconds quizWaited{};
    PrinterWhileTheOtherGamePlays printer([&] {
        // Read on the quiz game's own clock, so any sleep there while waiting for the file would
        // show.
        const auto before = quizGame.clock.now();
        quizError = errorNumberOf([&] { logMissedProblem(quizGame.program, Operation::Addition, 7, 5); });
        quizWaited = quizGame.clock.now() - before;
    });
    ScriptedRig printingGame(testing::kScriptStart, folder.path(), &printer);
    printingGame.program.console.setWidth(40);
    drawFrame(printingGame.program.console);
    printingGame.program.state.userFileName = "Jenny.DAT";
    installErrorHandler(printingGame.program);
    printMissedProblems(printingGame.program);

    EXPECT_EQ(quizError, 0);
    EXPECT_EQ(quizWaited, std::chrono::nanoseconds::zero());
    EXPECT_EQ(readBytes(folder.path() / "Jenny.DAT"), " 3 + 4 =\r\n 8 - 2 =\r\n 7 + 5 =\r\n");
    // Fatal on failure, because the next line takes the first printout.
    ASSERT_EQ(printer.paper.printouts().size(), 1u);
    const std::string& page = printer.paper.printouts()[0];
    // Two problems share a printed line: 8 characters and 33 blanks put 41 characters before the
    // second one.
    EXPECT_NE(page.find(" 3 + 4 =" + std::string(33, ' ') + " 8 - 2 =\r\n"), std::string::npos);
    // The third problem, logged after printing began, has no partner, so a single space fills the
    // second place.
    EXPECT_NE(page.find(" 7 + 5 =" + std::string(33, ' ') + " \r\n"), std::string::npos);
}

}  // namespace
}  // namespace figgleberry
