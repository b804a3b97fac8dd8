#include "platform/printer/spooler_port.h"

#include <cups/cups.h>
#include <sys/socket.h>

#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/printer/spooler_status.h"

namespace figgleberry {
namespace {

constexpr int kConnectMilliseconds = 10'000;
// A scheduler that takes longer than this to answer one request is not answering.
constexpr double kAnswerSeconds = 15.0;
// Lines are handed to the scheduler as they end; a line with no end goes in pieces this long.
constexpr std::size_t kLongestPiece = 4096;
// Twelve characters to the inch and seven lines: a 58-line worksheet of 76 columns fits one
// page of A4 and of Letter with room for any printer's margins.
constexpr const char* kCharactersPerInch = "12";
constexpr const char* kLinesPerInch = "7";
constexpr const char* kJobTitle = "Figgleberry";

int giveUp(http_t*, void*) {
    return 0;
}

http_t* connectToScheduler() {
    http_t* connection =
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectMilliseconds, nullptr);
    if (connection != nullptr) {
        httpSetTimeout(connection, kAnswerSeconds, giveUp, nullptr);
    }
    return connection;
}

// The destination named the way `lp` names it; none means the default.
std::optional<std::string> requestedDestination() {
    for (const char* variable : {"LPDEST", "PRINTER"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return std::nullopt;
}

cups_dest_t* findDestination(http_t* connection, const std::optional<std::string>& name) {
    if (!name) {
        return cupsGetNamedDest(connection, nullptr, nullptr);
    }
    // "queue/instance" names an instance of a queue, as it does for lp.
    const std::size_t slash = name->find('/');
    const std::string queue = name->substr(0, slash);
    const std::string instance = slash == std::string::npos ? std::string() : name->substr(slash + 1);
    return cupsGetNamedDest(connection, queue.c_str(), instance.empty() ? nullptr : instance.c_str());
}

// Why the last request failed, where an unexplained failure counts as the scheduler not answering.
PrinterStatus lastRefusal() {
    const PrinterStatus status = schedulerRefusalStatus(cupsLastError());
    return status == PrinterStatus::Ready ? PrinterStatus::NotResponding : status;
}

PrinterStatus queueStatus(const cups_dest_t& dest) {
    const auto option = [&](const char* name, const char* otherwise) {
        const char* value = cupsGetOption(name, dest.num_options, dest.options);
        return std::string_view(value != nullptr ? value : otherwise);
    };
    const int state = std::atoi(option("printer-state", "3").data());
    return destinationStatus(state, option("printer-state-reasons", "none"),
                             option("printer-is-accepting-jobs", "true") != "false");
}

}  // namespace

SpoolerPort::~SpoolerPort() {
    if (jobId_ != 0) {
        abandonJob(PrinterStatus::Failed);
    }
    disconnect();
}

PrinterStatus SpoolerPort::open() {
    close();
    http_t* connection = connectToScheduler();
    if (connection == nullptr) {
        return PrinterStatus::Unavailable;
    }
    cups_dest_t* dest = findDestination(connection, requestedDestination());
    if (dest != nullptr) {
        destination_ = dest->name;
        cupsFreeDests(1, dest);
    }
    httpClose(connection);
    return destination_.empty() ? PrinterStatus::Unavailable : PrinterStatus::Ready;
}

PrinterStatus SpoolerPort::write(std::uint8_t byte) {
    if (jobId_ == 0) {
        const PrinterStatus status = startJob();
        if (status != PrinterStatus::Ready) {
            return status;
        }
    }
    pending_.push_back(static_cast<char>(byte));
    return byte == '\n' || pending_.size() >= kLongestPiece ? sendPending() : PrinterStatus::Ready;
}

PrinterStatus SpoolerPort::endPrintout() {
    if (jobId_ == 0) {
        return PrinterStatus::Ready;
    }
    const PrinterStatus sent = sendPending();
    if (sent != PrinterStatus::Ready) {
        return sent;
    }
    if (cupsFinishDocument(connection_, destination_.c_str()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
        return abandonJob(lastRefusal());
    }
    jobId_ = 0;
    disconnect();
    return PrinterStatus::Ready;
}

void SpoolerPort::close() {
    endPrintout();
    destination_.clear();
}

PrinterStatus SpoolerPort::startJob() {
    if (destination_.empty()) {
        return PrinterStatus::Unavailable;
    }
    connection_ = connectToScheduler();
    if (connection_ == nullptr) {
        return PrinterStatus::NotResponding;
    }
    cups_dest_t* dest = cupsGetNamedDest(connection_, destination_.c_str(), nullptr);
    if (dest == nullptr) {
        const PrinterStatus status = lastRefusal();
        disconnect();
        return status;
    }
    const PrinterStatus queue = queueStatus(*dest);
    cupsFreeDests(1, dest);
    if (queue != PrinterStatus::Ready) {
        disconnect();
        return queue;
    }
    cups_option_t* options = nullptr;
    int optionCount = cupsAddOption("cpi", kCharactersPerInch, 0, &options);
    optionCount = cupsAddOption("lpi", kLinesPerInch, optionCount, &options);
    jobId_ = cupsCreateJob(connection_, destination_.c_str(), kJobTitle, optionCount, options);
    cupsFreeOptions(optionCount, options);
    if (jobId_ == 0) {
        const PrinterStatus status = lastRefusal();
        disconnect();
        return status;
    }
    if (cupsStartDocument(connection_, destination_.c_str(), jobId_, kJobTitle, CUPS_FORMAT_TEXT, 1) !=
        HTTP_STATUS_CONTINUE) {
        return abandonJob(lastRefusal());
    }
    return PrinterStatus::Ready;
}

PrinterStatus SpoolerPort::sendPending() {
    if (pending_.empty()) {
        return PrinterStatus::Ready;
    }
    if (cupsWriteRequestData(connection_, pending_.data(), pending_.size()) != HTTP_STATUS_CONTINUE) {
        return abandonJob(PrinterStatus::NotResponding);
    }
    pending_.clear();
    return PrinterStatus::Ready;
}

PrinterStatus SpoolerPort::abandonJob(PrinterStatus reason) {
    const int job = jobId_;
    jobId_ = 0;
    pending_.clear();
    // The connection is in the middle of the document; the cancel goes over a fresh one.
    disconnect();
    if (http_t* connection = connectToScheduler()) {
        cupsCancelJob2(connection, destination_.c_str(), job, 0);
        httpClose(connection);
    }
    return reason;
}

void SpoolerPort::disconnect() {
    if (connection_ != nullptr) {
        httpClose(connection_);
        connection_ = nullptr;
    }
}

}  // namespace figgleberry
