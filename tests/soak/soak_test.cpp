// A million random keys through the whole program, restarted whenever it ends, with a printer that
// sometimes fails. Whatever the keys, the program must stay on its screen, keep every user file a
// list of well-formed missed problems that only grows (or is emptied whole by E) and holds every
// miss whose "No" was drawn, show its menus with quitRequested 0, and never recurse its way into a
// deeper stack.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "console/shared_folder.h"
#include "flow/start_up.h"
#include "program/control_flow.h"
#include "support/file_bytes.h"
#include "support/scripted_rig.h"

namespace figgleberry {
namespace {

using testing::readBytes;

using testing::ScriptedRig;
using testing::TemporaryFolder;

std::uint64_t soakSeed() {
    if (const char* seed = std::getenv("FIGGLEBERRY_SOAK_SEED")) {
        return std::strtoull(seed, nullptr, 10);
    }
    return std::random_device{}();
}

// test.sh asks for a million keys (more with --long); a bare ctest run takes a quicker hundred thousand.
long soakKeys() {
    const char* keys = std::getenv("FIGGLEBERRY_SOAK_KEYS");
    return keys != nullptr ? std::strtol(keys, nullptr, 10) : 100'000;
}

// Keys weighted so that the program wanders through every screen: menu letters and digits often,
// Enter often, Esc rarely enough that sessions last, and anything else now and then.
std::string randomKey(std::mt19937_64& random) {
    static const std::string kMenuLetters = "ASMDEICPasmdeicpxXqZ";
    const auto pick = [&random](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
    const int kind = pick(100);
    if (kind < 30) return std::string(1, kMenuLetters[static_cast<std::size_t>(pick(20))]);
    if (kind < 60) return std::string(1, static_cast<char>('0' + pick(10)));
    if (kind < 75) return "\r";
    if (kind < 80) return "\b";
    if (kind < 82) return "\x1b";
    if (kind < 88) return std::string(1, static_cast<char>('A' + pick(26)));
    if (kind < 93) return std::string{'\0', static_cast<char>(pick(256))};
    if (kind < 96) return {};  // a modifier alone
    return std::string(1, static_cast<char>(1 + pick(255)));
}

// A missed problem as the user file holds it, without its CR LF: " 7 + 5 =", " 56 / 7 =". The
// numbers must make a problem the game can ask: no negative difference, only whole quotients 1 to 9.
bool isMissedProblem(std::string_view line) {
    const auto digits = line.find_first_not_of("0123456789", 1);
    if (line.size() < 8 || line[0] != ' ' || digits == 1 || digits > 3 || line.substr(digits).size() != 6) {
        return false;
    }
    const std::string_view tail = line.substr(digits);
    const char operation = tail[1];
    if (tail[0] != ' ' || tail[2] != ' ' || tail[3] < '0' || tail[3] > '9' || tail.substr(4) != " =") {
        return false;
    }
    const int first = std::stoi(std::string(line.substr(1, digits - 1)));
    const int second = tail[3] - '0';
    if (line[1] == '0' && digits == 3) {
        return false;  // a leading zero
    }
    switch (operation) {
        case '+':
        case 'x': return first <= 9;
        case '-': return first <= 9 && second <= first;
        case '/': return second >= 1 && first % second == 0 && first / second >= 1 && first / second <= 9;
        default: return false;
    }
}

std::string lowerCase(std::string text) {
    for (char& character : text) {
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    }
    return text;
}

// Watches the user files: every line a well-formed missed problem, lines only ever appended, a
// file only ever emptied whole. Jenny.DAT and JENNY.DAT are one user's file, so files are known by
// their lower-case names; two files that differ only in case would be two records for one child.
class RecordWatch {
public:
    explicit RecordWatch(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // Every file in the folder.
    std::string check() {
        names_.clear();
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            const std::string name = entry.path().filename().string();
            if (name == FolderNamesLock::kFileName) {
                // Only locked, never written: never a record.
                if (!entry.is_regular_file() || entry.file_size() != 0) {
                    return "the names lock's file is not an empty file";
                }
                continue;
            }
            if (name.size() < 5 || name.substr(name.size() - 4) != ".DAT") {
                return "a file that is no user file: " + name;
            }
            if (!names_.emplace(lowerCase(name), name).second) {
                return "two files for one user: " + name;
            }
        }
        for (const auto& [key, bytes] : known_) {
            if (!names_.contains(key)) {
                return key + " disappeared";
            }
        }
        for (const auto& [key, name] : names_) {
            if (std::string failure = checkFile(key, name); !failure.empty()) {
                return failure;
            }
        }
        return {};
    }

    // Only the current user's file, which is the only one the program writes meanwhile.
    std::string checkUser(const std::string& userFileName) {
        if (userFileName.empty()) {
            return {};
        }
        const std::string key = lowerCase(userFileName);
        const auto name = names_.find(key);
        if (name == names_.end() || !std::filesystem::exists(folder_ / name->second)) {
            return check();  // a new file, or one emptied and made again under the name as typed
        }
        return checkFile(key, name->second);
    }

    std::size_t files() const { return known_.size(); }

    // The bytes last seen in a user's file.
    const std::string& contents(const std::string& userFileName) { return known_[lowerCase(userFileName)]; }

private:
    std::string checkFile(const std::string& key, const std::string& name) {
        std::string& old = known_[key];
        if (std::filesystem::file_size(folder_ / name) == old.size()) {
            return {};
        }
        std::string bytes = readBytes(folder_ / name);
        if (!bytes.empty() && bytes.compare(0, old.size(), old) != 0) {
            return name + " changed other than by appending";
        }
        if (std::string failure = checkLines(name, bytes, bytes.empty() ? 0 : old.size()); !failure.empty()) {
            return failure;
        }
        old = std::move(bytes);
        return {};
    }

    static std::string checkLines(const std::string& name, const std::string& bytes, std::size_t position) {
        while (position < bytes.size()) {
            const auto end = bytes.find("\r\n", position);
            if (end == std::string::npos ||
                !isMissedProblem(std::string_view(bytes).substr(position, end - position))) {
                return name + " holds a malformed line at byte " + std::to_string(position);
            }
            position = end + 2;
        }
        return {};
    }

    std::filesystem::path folder_;
    std::map<std::string, std::string> known_;  // lower-case name to the contents last seen
    std::map<std::string, std::string> names_;  // lower-case name to the name on disk
};

enum class MenuShown { None, Main, Print };

bool showsText(const ScreenBuffer& screen, int row, int column, std::string_view expected) {
    for (std::size_t offset = 0; offset < expected.size(); ++offset) {
        if (screen.at(row, column + static_cast<int>(offset)).glyph != static_cast<std::uint8_t>(expected[offset])) {
            return false;
        }
    }
    return true;
}

// A menu whose letter field waits: its blinking cursor at row 17, column 38.
MenuShown menuWaiting(const ScreenBuffer& screen) {
    const Cell cursor = screen.at(17, 38);
    if (screen.width != 40 || cursor.glyph != '_' || !blinks(cursor.attribute)) {
        return MenuShown::None;
    }
    if (showsText(screen, 4, 4, "Print 25 Problems")) return MenuShown::Print;
    if (showsText(screen, 6, 4, "Multiplication")) return MenuShown::Main;
    return MenuShown::None;
}

// Rows the program never writes, and the frame's top row, as start-up leaves them.
std::string checkScreen(const ScreenBuffer& screen) {
    if (screen.width != 40) {
        return {};
    }
    for (int row : {22, 24, 25}) {
        for (int column = 1; column <= 40; ++column) {
            if (screen.at(row, column) != Cell{' ', 0x07}) {
                return "row " + std::to_string(row) + " was written at column " + std::to_string(column);
            }
        }
    }
    for (int column = 1; column <= 40; ++column) {
        if (screen.at(1, column) != Cell{178, 0x06}) {
            return "the frame's top row was overwritten at column " + std::to_string(column);
        }
    }
    return {};
}

// The line that the miss on the screen adds to the user file: the correct equation on row 15
// up to its "=", with "/" for the screen's "÷" (code page 437 byte 246).
std::string missShown(const ScreenBuffer& screen) {
    std::string equation;
    for (int column = 24; column <= 39; ++column) {
        const std::uint8_t glyph = screen.at(15, column).glyph;
        equation += glyph == 246 ? '/' : static_cast<char>(glyph);
    }
    const auto first = equation.find_first_not_of(' ');
    const auto equals = equation.find('=');
    if (first == std::string::npos || equals == std::string::npos || equals < first) {
        return "(no equation on row 15)";
    }
    return " " + equation.substr(first, equals - first + 1);
}

std::size_t lineCount(std::string_view bytes) {
    std::size_t lines = 0;
    for (auto end = bytes.find("\r\n"); end != std::string_view::npos; end = bytes.find("\r\n", end + 2)) {
        ++lines;
    }
    return lines;
}

struct TimedKey {
    std::chrono::nanoseconds time;
    KeyPress key;
};

// Stands between the program and a keyboard: checks every invariant each time the program asks for
// a key, and records the keys with their times so that a failure can be replayed.
class InspectingKeyboard : public Keyboard {
public:
    InspectingKeyboard(Keyboard& keys, VirtualClock& clock, RecordWatch& records)
        : keys_(keys), clock_(clock), records_(records) {}

    void watch(const Program& program) { program_ = &program; }

    std::optional<KeyPress> nextKey(std::optional<std::chrono::nanoseconds> timeout) override {
        // A wait (rather than a poll that drains the queue) is where the program shows a finished screen.
        const bool waits = !timeout || *timeout > std::chrono::nanoseconds::zero();
        if (waits && failure.empty() && program_ != nullptr) {
            inspect();
        }
        auto key = keys_.nextKey(timeout);
        if (key) {
            typed.push_back({clock_.now(), *key});
        }
        return key;
    }

    std::vector<TimedKey> typed;
    std::string failure;

private:
    void inspect() {
        const ScreenBuffer& screen = program_->console.screen();
        failure = checkScreen(screen);
        if (failure.empty()) {
            failure = records_.checkUser(program_->state.userFileName);
        }
        if (failure.empty()) {
            failure = checkMissLogged(screen);
        }
        const MenuShown menu = menuWaiting(screen);
        if (!failure.empty() || menu == MenuShown::None) {
            return;
        }
        if (program_->state.quitRequested != 0) {
            failure = "a menu is shown with quitRequested 1";
        }
        const char here = 0;
        const auto address = reinterpret_cast<std::uintptr_t>(&here);
        std::uintptr_t& first = menu == MenuShown::Main ? mainMenuDepth_ : printMenuDepth_;
        if (first == 0) {
            first = address;
        } else if (address + 16 * 1024 < first) {
            failure = "the stack grew by " + std::to_string(first - address) + " bytes across menu loops";
        }
    }

    // A wrong answer's "No" is on the screen only once its miss is the file's newest line, one
    // more than the file held at the wait before.
    std::string checkMissLogged(const ScreenBuffer& screen) {
        const std::string& userFileName = program_->state.userFileName;
        const std::string& bytes = userFileName.empty() ? std::string() : records_.contents(userFileName);
        const std::size_t lines = lineCount(bytes);
        const bool showsNo = showsText(screen, 13, 29, "No");
        std::string problem;
        if (showsNo && !noShown_) {
            const std::string line = missShown(screen);
            if (lines != linesBefore_ + 1 || !bytes.ends_with(line + "\r\n")) {
                problem = "\"No\" shows for \"" + line + "\" but " + userFileName + " holds " + std::to_string(lines) +
                          " lines (before: " + std::to_string(linesBefore_) + ") and does not end with it";
            }
        }
        noShown_ = showsNo;
        linesBefore_ = lines;
        return problem;
    }

    Keyboard& keys_;
    VirtualClock& clock_;
    RecordWatch& records_;
    const Program* program_ = nullptr;
    bool noShown_ = false;
    std::size_t linesBefore_ = 0;
    std::uintptr_t mainMenuDepth_ = 0;
    std::uintptr_t printMenuDepth_ = 0;
};

// Random keys after random pauses, until the budget is spent. At the name question the letters
// come from a few, in both cases, so that a few dozen children share the folder and meet their
// own files again under other spellings (Jo, JO, jO), as a class would.
class RandomKeyboard : public Keyboard {
public:
    RandomKeyboard(VirtualClock& clock, std::mt19937_64& random, long& keysLeft)
        : clock_(clock), random_(random), keysLeft_(keysLeft) {}

    void watch(const Program& program) { program_ = &program; }

    std::optional<KeyPress> nextKey(std::optional<std::chrono::nanoseconds> timeout) override {
        if (keysLeft_ <= 0) {
            throw ScriptEnded();
        }
        const auto delay = std::chrono::milliseconds(random_() % 400);
        if (timeout && *timeout < delay) {
            clock_.sleepFor(*timeout);
            return std::nullopt;
        }
        clock_.sleepFor(delay);
        --keysLeft_;
        std::string key = randomKey(random_);
        if (key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0])) && askingForName()) {
            key = std::string(1, "JjOo"[random_() % 4]);
        }
        return KeyPress{key};
    }

private:
    bool askingForName() const {
        return program_ != nullptr && showsText(program_->console.screen(), 15, 4, "What is your first name?");
    }

    VirtualClock& clock_;
    std::mt19937_64& random_;
    long& keysLeft_;
    const Program* program_ = nullptr;
};

struct PrinterFailure {
    std::uint64_t atByte;
    PrinterStatus status;
};

struct SessionResult {
    std::string failure;
    std::vector<TimedKey> typed;
};

// One session, from start-up to the program's end or the keys running out, in `folder`: random
// keys when `replay` is empty, else exactly those keys at their times.
SessionResult runSession(const std::filesystem::path& folder, RecordWatch& records, std::mt19937_64& random,
                         long& keysLeft, const std::vector<TimedKey>& replay, std::optional<PrinterFailure> printer) {
    ScriptedRig rig({1996, 3, 5, 23, 58, 0, 0}, folder);
    RandomKeyboard randomKeys(rig.clock, random, keysLeft);
    for (const auto& [time, key] : replay) {
        rig.keys.press(time, key);
    }
    InspectingKeyboard keyboard(replay.empty() ? static_cast<Keyboard&>(randomKeys) : rig.keys, rig.clock, records);
    Program program(Devices{rig.display, keyboard, rig.clock, folder, rig.printer, rig.tones});
    keyboard.watch(program);
    randomKeys.watch(program);
    if (printer) {
        rig.printer.failAtByte(printer->atByte, printer->status);
    }
    SessionResult result;
    try {
        runProgram(program);
    } catch (const ProgramExit& exit) {
        if (exit.status != 0) {
            result.failure = "the program stopped with status " + std::to_string(exit.status) + ": " + exit.message;
        }
    } catch (const ScriptEnded&) {
    } catch (const std::exception& error) {
        result.failure = std::string("an exception escaped: ") + error.what();
    }
    if (result.failure.empty()) {
        result.failure = keyboard.failure.empty() ? records.check() : keyboard.failure;
    }
    result.typed = std::move(keyboard.typed);
    return result;
}

using UserFiles = std::map<std::string, std::string>;

UserFiles snapshot(const std::filesystem::path& folder) {
    UserFiles files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files[entry.path().filename().string()] = readBytes(entry.path());
    }
    return files;
}

// Every wrong answer is synced to the disk; in memory the soak spends its time on the program, not on fsync.
std::filesystem::path fastFolder() {
    const std::filesystem::path memory = "/dev/shm";
    return std::filesystem::is_directory(memory) ? memory : std::filesystem::path{};
}

// Replays `keys` at their times from the user files `start` and tells whether it fails again.
bool failsWith(const std::vector<TimedKey>& keys, const UserFiles& start, std::optional<PrinterFailure> printer) {
    TemporaryFolder folder(fastFolder());
    for (const auto& [name, bytes] : start) {
        std::ofstream(folder.path() / name, std::ios::binary) << bytes;
    }
    RecordWatch records(folder.path());
    records.check();
    std::mt19937_64 unused;
    long noKeys = 0;
    return !keys.empty() && !runSession(folder.path(), records, unused, noKeys, keys, printer).failure.empty();
}

// Drops chunks of keys for as long as the shorter sequence still fails.
std::vector<TimedKey> shorten(std::vector<TimedKey> keys, const UserFiles& start,
                              std::optional<PrinterFailure> printer) {
    for (std::size_t chunk = keys.size() / 2; chunk >= 1; chunk /= 2) {
        for (std::size_t from = 0; from + chunk <= keys.size();) {
            std::vector<TimedKey> candidate(keys.begin(), keys.begin() + static_cast<long>(from));
            candidate.insert(candidate.end(), keys.begin() + static_cast<long>(from + chunk), keys.end());
            if (failsWith(candidate, start, printer)) {
                keys = std::move(candidate);
            } else {
                from += chunk;
            }
        }
    }
    return keys;
}

std::string describe(const std::vector<TimedKey>& keys) {
    std::ostringstream out;
    for (const auto& [time, press] : keys) {
        const std::string& key = press.entry;
        out << ' ' << std::chrono::duration_cast<std::chrono::milliseconds>(time).count() << "ms:";
        if (key.empty()) {
            out << "<mod>";
        } else if (key.size() == 2) {
            out << "<0," << static_cast<int>(static_cast<unsigned char>(key[1])) << '>';
        } else if (key == "\r") {
            out << "<Enter>";
        } else if (key == "\b") {
            out << "<BS>";
        } else if (key == "\x1b") {
            out << "<Esc>";
        } else if (key[0] > 32 && key[0] < 127) {
            out << key;
        } else {
            out << '<' << static_cast<int>(static_cast<unsigned char>(key[0])) << '>';
        }
    }
    return out.str();
}

TEST(Soak, RandomKeysNeverBreakTheProgramOrTheRecords) {
    const std::uint64_t seed = soakSeed();
    long keysLeft = soakKeys();
    std::cout << "soak: seed " << seed << " (set FIGGLEBERRY_SOAK_SEED to repeat), " << keysLeft << " keys"
              << std::endl;
    std::mt19937_64 random(seed);
    TemporaryFolder folder(fastFolder());
    RecordWatch records(folder.path());
    int sessions = 0;
    while (keysLeft > 0) {
        ++sessions;
        const UserFiles start = snapshot(folder.path());
        // Now and then the printer fails somewhere in the next few pages.
        std::optional<PrinterFailure> printer;
        if (random() % 3 == 0) {
            constexpr PrinterStatus kFailures[] = {PrinterStatus::NotResponding, PrinterStatus::Fault,
                                                   PrinterStatus::OutOfPaper};
            printer = PrinterFailure{random() % 6000, kFailures[random() % 3]};
        }
        const SessionResult session = runSession(folder.path(), records, random, keysLeft, {}, printer);
        if (!session.failure.empty()) {
            const auto keys = shorten(session.typed, start, printer);
            FAIL() << "seed " << seed << ", session " << sessions << ": " << session.failure << "\nkeys ("
                   << keys.size() << " of " << session.typed.size() << ", at their virtual times):" << describe(keys);
        }
    }
    std::cout << "soak: " << sessions << " sessions, " << records.files() << " user files" << std::endl;
}

}  // namespace
}  // namespace figgleberry
