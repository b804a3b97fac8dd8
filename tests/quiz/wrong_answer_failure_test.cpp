// A wrong answer whose line the user file cannot take: the child first sees the whole reaction
// (the count, "No", the face, the correct equation, the five-second wait), and only then the
// notice or the stop message. Where the file takes the line, it is on the disk before "No" shows.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "console/number_text.h"
#include "quiz_child.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/screen_check.h"
#include "support/scripted_rig.h"

namespace figgleberry {
namespace {

using namespace std::chrono_literals;
using testing::expectPassesInChild;
using testing::fillFileSystem;
using testing::kCannotSetUp;
using testing::mountOwnFileSystem;
using testing::rawCells;
using testing::readBytes;
using testing::rowShows;
using testing::screenShows;
using testing::ScriptedRig;
using testing::writeBytes;

const std::string kOldLine = " 9 - 4 =\r\n";
const char* const kWriteProtected = "Floppy write protected!";

int numberIn(const std::string& cells) {
    int value = 0;
    for (const char c : cells) {
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
        }
    }
    return value;
}

// What the child saw of one wrong answer to an addition.
struct Seen {
    std::optional<std::chrono::nanoseconds> answered;  // when Enter went down
    std::optional<std::chrono::nanoseconds> noShown;   // "No" and the correct equation on the screen
    std::optional<std::string> fileWhenNoShown;
    std::optional<std::chrono::nanoseconds> noticeShown;
    bool secondQuestion = false;
    std::string fileAtSecondQuestion;
};

// The file as it stands when another program holds it: `letGo` closes it.
struct OtherProgram {
    int descriptor = -1;
    void hold(const std::filesystem::path& file) {
        descriptor = ::open(file.c_str(), O_RDWR);
        if (descriptor >= 0 && ::flock(descriptor, LOCK_EX) != 0) {
            letGo();
        }
    }
    void letGo() {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
        descriptor = -1;
    }
};

struct FailureCase {
    const char* name;
    // Makes Jenny's file in the folder, and the media; false where the machine does not let it.
    std::function<bool(const std::filesystem::path& folder)> prepare;
    const char* notice;  // shown once the line is refused, or none where it is written in the end
    bool onTheDiskBeforeNo;
    bool otherProgramHoldsTheFile = false;  // from the moment the question is asked
    std::optional<std::chrono::nanoseconds> letGoAfterNo = std::nullopt;
    // When the notice comes, counted from the answer, where it waits for more than the reaction.
    std::optional<std::chrono::nanoseconds> noticeAfterTheAnswer = std::nullopt;
};

// A returning child whose file holds `lines` lines.
std::string linesOf(int lines) {
    std::string bytes;
    for (int line = 0; line < lines; ++line) {
        bytes += kOldLine;
    }
    return bytes;
}

// Plays to the first question, answers it wrong and watches; ends at the next key the program
// waits for.
int playOneWrongAnswer(const FailureCase& c, const std::filesystem::path& folder) {
    OtherProgram other;
    if (!c.prepare(folder)) {
        return kCannotSetUp;
    }
    const std::filesystem::path file = folder / "Jenny.DAT";
    const std::string before = readBytes(file);
    ScriptedRig rig(testing::kScriptStart, folder);
    Seen seen;
    std::string equation;
    int namePrompts = 0;
    rig.keyboard.respond = [&] {
        const ScreenBuffer& screen = rig.screen();
        if (rowShows(screen, 15, "What is your first name?") && rig.cells(15, 29, 1) == "_" && ++namePrompts == 1) {
            rig.keys.type("Jenny\r", 300ms);
        } else if (rowShows(screen, 17, "what would you like to do?") && !seen.answered) {
            rig.keys.type("A\r", 300ms);
        } else if (rowShows(screen, 17, "(Enter a number 1 - 9)") && !seen.answered) {
            rig.keys.type("9\r", 300ms);
        } else if (rawCells(screen, 5, 12, 1) == "=" && rawCells(screen, 5, 14, 1) == "_") {
            if (seen.answered) {
                seen.secondQuestion = true;
                seen.fileAtSecondQuestion = readBytes(file);
                return;
            }
            const int first = numberIn(rawCells(screen, 5, 5, 3));
            const int second = numberIn(rawCells(screen, 5, 9, 3));
            equation = numberText(static_cast<std::int16_t>(first)) + "+" +
                       numberText(static_cast<std::int16_t>(second)) + "=" +
                       numberText(static_cast<std::int16_t>(first + second));
            if (c.otherProgramHoldsTheFile) {
                other.hold(file);
                EXPECT_GE(other.descriptor, 0) << "the test could not lock the file";
            }
            seen.answered = rig.clock.now() + 300ms;
            rig.keys.type(std::to_string(first + second + 1) + "\r", 300ms, 0ms);
        }
    };
    rig.display.observe([&](const ScreenBuffer& screen, std::chrono::nanoseconds now) {
        if (!seen.noShown && !equation.empty() && rawCells(screen, 13, 29, 2) == "No" &&
            rawCells(screen, 15, 25, static_cast<int>(equation.size())) == equation) {
            seen.noShown = now;
            seen.fileWhenNoShown = readBytes(file);
        }
        if (c.notice != nullptr && !seen.noticeShown && screenShows(screen, c.notice)) {
            seen.noticeShown = now;
            EXPECT_TRUE(seen.noShown) << "the notice came before \"No\" and the correct equation";
        }
    });
    rig.clock.onAdvance([&](std::chrono::nanoseconds now) {
        if (seen.noShown && c.letGoAfterNo && now >= *seen.noShown + *c.letGoAfterNo) {
            other.letGo();
        }
    });
    rig.run();
    other.letGo();

    EXPECT_TRUE(seen.answered) << "the first question never came";
    EXPECT_TRUE(seen.noShown) << "\"No\" and the correct equation were never shown";
    if (!seen.answered || !seen.noShown) {
        return 1;
    }
    // The reaction follows the answer at once, whatever the file is doing.
    EXPECT_LT(*seen.noShown - *seen.answered, 1s);
    const std::string missLine = equation.substr(0, equation.rfind('=') + 1) + "\r\n";
    if (c.onTheDiskBeforeNo) {
        EXPECT_EQ(seen.fileWhenNoShown, before + missLine);
    }
    if (c.notice != nullptr) {
        EXPECT_TRUE(seen.noticeShown) << "no \"" << c.notice << "\"";
        if (seen.noticeShown) {
            // After the reaction's whole wait of five seconds in clock ticks: nothing was typed to end it.
            EXPECT_GE(*seen.noticeShown - *seen.noShown, 4900ms);
            if (c.noticeAfterTheAnswer) {
                EXPECT_GE(*seen.noticeShown - *seen.answered, *c.noticeAfterTheAnswer);
                EXPECT_LT(*seen.noticeShown - *seen.answered, *c.noticeAfterTheAnswer + 500ms);
            }
        }
        EXPECT_FALSE(seen.secondQuestion) << "the quiz went on past a line the file refused";
        EXPECT_EQ(readBytes(file), before);
    } else {
        EXPECT_TRUE(seen.secondQuestion) << "the quiz did not go on";
        EXPECT_EQ(seen.fileAtSecondQuestion, before + missLine);
    }
    return 0;
}

bool returningChild(const std::filesystem::path& folder) {
    writeBytes(folder / "Jenny.DAT", kOldLine);
    return true;
}

TEST(WrongAnswerFailure, TheReactionComesBeforeTheNotice) {
    const FailureCase cases[] = {
        {"a folder that takes the line", returningChild, nullptr, true},
        {"write-protected media, a returning child",
         [](const std::filesystem::path& folder) {
             if (!mountOwnFileSystem(folder, 0)) {
                 return false;
             }
             writeBytes(folder / "Jenny.DAT", kOldLine);
             return ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
         },
         kWriteProtected, false},
        // The file ends 6 bytes before the end of its last block: the line needs one more block.
        {"a full disk",
         [](const std::filesystem::path& folder) {
             if (!mountOwnFileSystem(folder, 0)) {
                 return false;
             }
             writeBytes(folder / "Jenny.DAT", linesOf(409));
             return fillFileSystem(folder / "FILLER");
         },
         "Disk full", false},
        // The ten seconds' patience with another program's lock begins with the reaction.
        {"a file locked by another program", returningChild, kWriteProtected, false, true, std::nullopt, 10s},
        {"a file another program lets go of while the reaction shows", returningChild, nullptr, false, true, 3s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TemporaryFolder folder;
        expectPassesInChild(c.name, [&] { return playOneWrongAnswer(c, folder.path()); });
    }
}

}  // namespace
}  // namespace figgleberry
