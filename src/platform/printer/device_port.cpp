#include "platform/printer/device_port.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace figgleberry {

PrinterStatus lineStatus(int statusByte) {
    if ((statusByte & LP_POUTPA) != 0) {
        return PrinterStatus::OutOfPaper;
    }
    if ((statusByte & LP_PSELECD) == 0) {
        return PrinterStatus::NotResponding;
    }
    // The error line is active low.
    if ((statusByte & LP_PERRORP) == 0) {
        return PrinterStatus::Fault;
    }
    return PrinterStatus::Ready;
}

PrinterStatus writeFailureStatus(int errorCode) {
    switch (errorCode) {
        case ENOSPC: return PrinterStatus::OutOfPaper;  // how the lp drivers report paper out
        case EAGAIN:
        case EBUSY:
        case ETIMEDOUT: return PrinterStatus::NotResponding;
        case EIO: return PrinterStatus::Fault;
        case EBADF:
        case EACCES:
        case EPERM:
        case EINVAL:
        case ENODEV:
        case ENXIO: return PrinterStatus::Unavailable;
        default: return PrinterStatus::Failed;
    }
}

bool isInteractiveTerminal(dev_t device, std::initializer_list<dev_t> own) {
    for (const dev_t terminal : own) {
        if (terminal != 0 && device == terminal) {
            return true;
        }
    }
    const unsigned int kind = major(device);
    const unsigned int unit = minor(device);
    constexpr unsigned int kTerminals = 4;           // virtual consoles below 64, serial lines from 64
    constexpr unsigned int kAlternateTerminals = 5;  // /dev/tty, /dev/console, /dev/ptmx
    constexpr unsigned int kFirstPseudo = 128;       // masters 128-135, terminals 136-143
    constexpr unsigned int kLastPseudo = 143;
    constexpr unsigned int kOldPseudoMaster = 2;
    constexpr unsigned int kOldPseudo = 3;
    return (kind == kTerminals && unit < 64) || kind == kAlternateTerminals || kind == kOldPseudoMaster ||
           kind == kOldPseudo || (kind >= kFirstPseudo && kind <= kLastPseudo);
}

namespace {

// The terminal behind one of the game's own descriptors; 0 where it is none.
dev_t terminalOf(int descriptor) {
    struct stat status {};
    return isatty(descriptor) && fstat(descriptor, &status) == 0 ? status.st_rdev : 0;
}

}  // namespace

DevicePort::DevicePort(std::filesystem::path device, std::string namedBy)
    : device_(std::move(device)), namedBy_(std::move(namedBy)) {}

PrinterStatus DevicePort::refuse(std::string reason) {
    close();
    failureReason_ = std::move(reason);
    return PrinterStatus::Unavailable;
}

DevicePort::~DevicePort() {
    close();
}

PrinterStatus DevicePort::open() {
    close();
    failureReason_.clear();
    const std::string name = device_.string();
    // The kind of device is looked at before it is opened: opening a terminal may already wait.
    struct stat status {};
    if (stat(device_.c_str(), &status) != 0) {
        return refuse(errno == ENOENT ? namedBy_ + " names a device that does not exist: " + name
                                      : "cannot look at " + name + ": " + std::strerror(errno));
    }
    const std::string notADevice =
        namedBy_ + " names " + name + ", which is not a printer's device (such as /dev/usb/lp0)";
    if (!S_ISCHR(status.st_mode)) {
        return refuse(notADevice);
    }
    if (isInteractiveTerminal(status.st_rdev, {terminalOf(STDIN_FILENO), terminalOf(STDOUT_FILENO)})) {
        return refuse(namedBy_ + " names a terminal, not a printer: " + name);
    }
    descriptor_ = ::open(device_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (descriptor_ < 0) {
        return refuse(errno == EACCES || errno == EPERM
                          ? "permission denied on " + name + "; `ls -l " + name + "` shows who may write to it"
                          : "cannot open " + name + ": " + std::strerror(errno));
    }
    // What was looked at may have been replaced meanwhile.
    if (fstat(descriptor_, &status) != 0 || !S_ISCHR(status.st_mode) ||
        isInteractiveTerminal(status.st_rdev, {terminalOf(STDIN_FILENO), terminalOf(STDOUT_FILENO)})) {
        return refuse(notADevice);
    }
    // A printer on a serial line must get every byte unchanged.
    termios settings{};
    if (tcgetattr(descriptor_, &settings) == 0) {
        cfmakeraw(&settings);
        tcsetattr(descriptor_, TCSANOW, &settings);
    }
    // The parallel driver then reports a printer error at once instead of retrying for ever.
    ioctl(descriptor_, LPABORT, 1);
    atLineStart_ = true;
    return PrinterStatus::Ready;
}

PrinterStatus DevicePort::write(std::uint8_t byte) {
    if (descriptor_ < 0) {
        return PrinterStatus::Unavailable;
    }
    if (atLineStart_) {
        // A device that keeps no status lines (a serial or USB adapter without them) is taken as ready.
        int statusByte = 0;
        if (ioctl(descriptor_, LPGETSTATUS, &statusByte) == 0) {
            const PrinterStatus status = lineStatus(statusByte);
            if (status != PrinterStatus::Ready) {
                return status;
            }
        }
    }
    while (::write(descriptor_, &byte, 1) != 1) {
        if (errno != EINTR) {
            failureReason_ = "the printer " + device_.string() + " refused a byte: " + std::strerror(errno);
            return writeFailureStatus(errno);
        }
    }
    atLineStart_ = byte == '\n';
    return PrinterStatus::Ready;
}

void DevicePort::close() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
}

}  // namespace figgleberry
