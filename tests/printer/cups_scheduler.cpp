#include "printer/cups_scheduler.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace figgleberry::testing {
namespace {

namespace fs = std::filesystem;
using std::chrono::steady_clock;

constexpr const char* kSchedulerProgram = "/usr/sbin/cupsd";
constexpr const char* kCupsPrograms = "/usr/lib/cups";
constexpr const char* kPdfDriver = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
constexpr const char* kPdfConfiguration = "/etc/cups/cups-pdf.conf";

void writeFile(const fs::path& path, const std::string& text, fs::perms permissions) {
    std::ofstream(path) << text;
    fs::permissions(path, permissions);
}

// Keeps each job's bytes in the folder its device names, whole or not at all, and the options it
// was sent with beside them, written first.
constexpr const char* kKeepingBackend = R"(#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct keep "Unknown" "Keeps the bytes of each job"'; exit 0; fi
folder=${DEVICE_URI#keep:}
case "$folder" in
*'?paperless') echo 'STATE: +media-empty-error' >&2; echo 'ERROR: out of paper' >&2; exit 4 ;;
esac
printf '%s\n' "$5" > "$folder/options-$1"
if [ -n "$6" ]; then cat "$6"; else cat; fi > "$folder/.job-$1" && mv "$folder/.job-$1" "$folder/job-$1"
)";

template <typename Test>
bool waitFor(std::chrono::seconds patience, Test test) {
    const auto deadline = steady_clock::now() + patience;
    while (!test()) {
        if (steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

std::string CupsScheduler::unavailableReason() {
    if (geteuid() != 0) {
        return "the scheduler's PDF backend runs only as root";
    }
    for (const char* program : {kSchedulerProgram, "/usr/sbin/lpadmin", "/usr/bin/unshare", kPdfDriver}) {
        if (!fs::exists(program)) {
            return std::string(program) + " is missing (scripts/setup.sh installs it)";
        }
    }
    return {};
}

CupsScheduler& CupsScheduler::shared() {
    static CupsScheduler scheduler;
    return scheduler;
}

CupsScheduler::CupsScheduler() {
    std::string pattern = (fs::temp_directory_path() / "figgleberry-cups-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make the scheduler's folder");
    }
    folder_ = pattern;
    // The filters run as the scheduler's own user and must reach the spool.
    fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    writeConfiguration();
    // Only this process and the programs it starts may find the scheduler; lpoptions of the
    // user running the tests must not pick a default for them either.
    setenv("CUPS_SERVER", (folder_ / "cups.sock").c_str(), 1);
    setenv("HOME", folder_.c_str(), 1);
    unsetenv("LPDEST");
    unsetenv("PRINTER");
    start();
}

CupsScheduler::~CupsScheduler() {
    stop();
    // For a look at the scheduler's logs after a failure.
    if (std::getenv("FIGGLEBERRY_KEEP_SCHEDULER_FOLDER") != nullptr) {
        std::fprintf(stderr, "the scheduler's folder stays: %s\n", folder_.c_str());
        return;
    }
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

void CupsScheduler::writeConfiguration() const {
    for (const char* sub : {"conf", "spool/tmp", "cache", "state", "log", "bin/backend", "jobs", "pdf", "pdfspool"}) {
        fs::create_directories(folder_ / sub);
    }
    for (const char* sub : {"filter", "cgi-bin", "daemon", "driver", "monitor", "notifier"}) {
        fs::create_directory_symlink(fs::path(kCupsPrograms) / sub, folder_ / "bin" / sub);
    }
    fs::create_symlink(fs::path(kCupsPrograms) / "backend/cups-pdf", folder_ / "bin/backend/cups-pdf");
    // Owner-only, so that the scheduler runs it as root and it can write into the test's folder.
    writeFile(folder_ / "bin/backend/keep", kKeepingBackend, fs::perms::owner_all);
    const std::string f = folder_.string();
    writeFile(folder_ / "conf/cupsd.conf",
              "Listen " + f +
                  "/cups.sock\nLogLevel debug\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                  "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n",
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    writeFile(folder_ / "conf/cups-files.conf",
              "ServerRoot " + f + "/conf\nServerBin " + f + "/bin\nRequestRoot " + f + "/spool\nTempDir " + f +
                  "/spool/tmp\nCacheDir " + f + "/cache\nStateDir " + f + "/state\nErrorLog " + f +
                  "/log/error_log\nAccessLog " + f + "/log/access_log\nPageLog " + f + "/log/page_log\n",
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    writeFile(folder_ / "cups-pdf.conf",
              "Out " + f + "/pdf\nAnonDirName " + f + "/pdf\nSpool " + f + "/pdfspool\nLog " + f + "/log\nGrp root\n",
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
}

void CupsScheduler::start() {
    if (pid_ > 0) {
        return;
    }
    const std::string f = folder_.string();
    // The bind mount exists only in the scheduler's own mount namespace.
    const std::string script = "mount --make-rprivate / && mount --bind " + f + "/cups-pdf.conf " + kPdfConfiguration +
                               " && exec " + kSchedulerProgram + " -f -c " + f + "/conf/cupsd.conf -s " + f +
                               "/conf/cups-files.conf";
    const std::string log = f + "/log/scheduler_output";
    pid_ = fork();
    if (pid_ == 0) {
        // A session of its own, so that what is sent to the test's process group never reaches
        // the scheduler: the kernel resumes and hangs up every process of a group that loses its
        // last tie to the session while one of them is stopped (a shell that started the tests
        // and ends), and cupsd reloads on the hang-up, resetting its connections.
        setsid();
        // A test that dies takes its scheduler with it.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        freopen(log.c_str(), "a", stdout);
        freopen(log.c_str(), "a", stderr);
        execl("/usr/bin/unshare", "unshare", "--mount", "/bin/sh", "-c", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    const bool answering = waitFor(std::chrono::seconds(20), [] {
        return std::system("lpstat -r 2>/dev/null | grep -q 'scheduler is running'") == 0;
    });
    if (!answering) {
        throw std::runtime_error("the scheduler did not start; see " + log);
    }
}

void CupsScheduler::stop() {
    if (pid_ <= 0) {
        return;
    }
    kill(pid_, SIGTERM);
    // A suspended scheduler takes the signal only once it runs again.
    kill(pid_, SIGCONT);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

void CupsScheduler::suspend() const {
    kill(pid_, SIGSTOP);
}

void CupsScheduler::resume() const {
    kill(pid_, SIGCONT);
}

std::string CupsScheduler::processState() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("State:")) {
            return line.substr(line.find_first_not_of(" \t", 6));
        }
    }
    return "gone";
}

void CupsScheduler::run(const std::string& command) const {
    const std::string quiet = command + " >>" + (folder_ / "log/commands").string() + " 2>&1";
    if (std::system(quiet.c_str()) != 0) {
        throw std::runtime_error(command + ":\n" + readFile(folder_ / "log/commands"));
    }
}

void CupsScheduler::forgetDefault() {
    run("default=$(lpstat -d 2>/dev/null | sed -n 's/^system default destination: //p'); "
        "[ -z \"$default\" ] || lpadmin -x \"$default\"");
}

void CupsScheduler::addKeepingQueue(const std::string& name) {
    run("lpadmin -p " + name + " -v keep:" + (folder_ / "jobs").string() + " -E");
}

void CupsScheduler::addPaperlessQueue(const std::string& name) {
    run("lpadmin -p " + name + " -v 'keep:" + (folder_ / "jobs").string() + "?paperless' -E");
}

void CupsScheduler::addPdfQueue(const std::string& name, const std::string& pageSize) {
    run("lpadmin -p " + name + " -v cups-pdf:/ -P " + kPdfDriver + " -o PageSize=" + pageSize + " -E");
}

std::string CupsScheduler::nextKeptJob(std::chrono::seconds patience) {
    fs::path found;
    waitFor(patience, [&] {
        for (const auto& entry : fs::directory_iterator(folder_ / "jobs")) {
            const fs::path& path = entry.path();
            if (path.filename().string().starts_with("job-") && seenJobs_.insert(path).second) {
                found = path;
                return true;
            }
        }
        return false;
    });
    lastKeptJob_ = found;
    return found.empty() ? std::string() : readFile(found);
}

std::set<std::string> CupsScheduler::keptJobOptions() const {
    std::set<std::string> options;
    if (lastKeptJob_.empty()) {
        return options;
    }
    const std::string id = lastKeptJob_.filename().string().substr(std::string_view("job-").size());
    std::istringstream words(readFile(lastKeptJob_.parent_path() / ("options-" + id)));
    for (std::string word; words >> word;) {
        options.insert(word);
    }
    return options;
}

std::filesystem::path CupsScheduler::nextPdf(const std::string& queue, std::chrono::seconds patience) {
    fs::path found;
    waitFor(patience, [&] {
        for (const auto& entry : fs::directory_iterator(folder_ / "pdf")) {
            if (entry.path().extension() == ".pdf" && !seenPdfs_.contains(entry.path())) {
                found = entry.path();
                return true;
            }
        }
        return false;
    });
    if (found.empty()) {
        return {};
    }
    seenPdfs_.insert(found);
    // The PDF printer writes the file while its job is still processing.
    return waitUntilIdle(queue, patience) ? found : fs::path();
}

bool CupsScheduler::waitUntilIdle(const std::string& queue, std::chrono::seconds patience) const {
    const std::string command = "test -z \"$(lpstat -o " + queue + " 2>/dev/null)\"";
    return waitFor(patience, [&] { return std::system(command.c_str()) == 0; });
}

void SchedulerTest::SetUp() {
    const std::string why = CupsScheduler::unavailableReason();
    if (!why.empty()) {
        GTEST_SKIP() << why;
    }
    scheduler = &CupsScheduler::shared();
    unsetenv("LPDEST");
    unsetenv("PRINTER");
}

std::string commandOutput(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            output.append(buffer, n);
        }
        pclose(pipe);
    }
    return output;
}

}  // namespace figgleberry::testing
