#include "platform/printer/device_port.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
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

DevicePort::DevicePort(std::filesystem::path device) : device_(std::move(device)) {}

DevicePort::~DevicePort() {
    close();
}

PrinterStatus DevicePort::open() {
    close();
    descriptor_ = ::open(device_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    struct stat status {};
    if (descriptor_ < 0 || fstat(descriptor_, &status) != 0 || !S_ISCHR(status.st_mode)) {
        close();
        return PrinterStatus::Unavailable;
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
