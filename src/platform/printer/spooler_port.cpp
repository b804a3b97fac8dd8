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
// Every printout is plain ASCII: problems, headers and the lines the game wrote itself. A job
// marked so is laid out in the printer's own Courier rather than in an embedded font subset.
constexpr const char* kDocumentFormat = "text/plain;charset=us-ascii";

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

std::string printerUri(const std::string& destination) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     destination.c_str());
    return uri;
}

ipp_t* printJobRequest(const std::string& destination) {
    ipp_t* request = ippNewRequest(IPP_OP_PRINT_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(destination).c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, kJobTitle);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, kDocumentFormat);
    cups_option_t* options = nullptr;
    int optionCount = cupsAddOption("cpi", kCharactersPerInch, 0, &options);
    optionCount = cupsAddOption("lpi", kLinesPerInch, optionCount, &options);
    cupsEncodeOptions2(request, optionCount, options, IPP_TAG_JOB);
    cupsFreeOptions(optionCount, options);
    return request;
}

}  // namespace

SpoolerPort::~SpoolerPort() {
    // A printout nobody finished must not come out.
    abandonJob(PrinterStatus::Failed);
}

PrinterStatus SpoolerPort::open() {
    close();
    destination_.clear();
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
    if (job_ == nullptr) {
        const PrinterStatus status = startJob();
        if (status != PrinterStatus::Ready) {
            return status;
        }
    }
    pending_.push_back(static_cast<char>(byte));
    return byte == '\n' || pending_.size() >= kLongestPiece ? sendPending() : PrinterStatus::Ready;
}

PrinterStatus SpoolerPort::endPrintout() {
    if (job_ == nullptr) {
        return PrinterStatus::Ready;
    }
    const PrinterStatus sent = sendPending();
    if (sent != PrinterStatus::Ready) {
        return sent;
    }
    ippDelete(cupsGetResponse(job_, "/"));
    if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
        return abandonJob(lastRefusal());
    }
    httpClose(job_);
    job_ = nullptr;
    return PrinterStatus::Ready;
}

void SpoolerPort::close() {
    endPrintout();
}

PrinterStatus SpoolerPort::startJob() {
    if (destination_.empty()) {
        return PrinterStatus::Unavailable;
    }
    job_ = connectToScheduler();
    if (job_ == nullptr) {
        return PrinterStatus::NotResponding;
    }
    cups_dest_t* dest = cupsGetNamedDest(job_, destination_.c_str(), nullptr);
    if (dest == nullptr) {
        return abandonJob(lastRefusal());
    }
    const PrinterStatus queue = queueStatus(*dest);
    cupsFreeDests(1, dest);
    if (queue != PrinterStatus::Ready) {
        return abandonJob(queue);
    }
    ipp_t* request = printJobRequest(destination_);
    const http_status_t started = cupsSendRequest(job_, request, "/", CUPS_LENGTH_VARIABLE);
    ippDelete(request);
    return started == HTTP_STATUS_CONTINUE ? PrinterStatus::Ready : abandonJob(lastRefusal());
}

PrinterStatus SpoolerPort::sendPending() {
    if (pending_.empty()) {
        return PrinterStatus::Ready;
    }
    if (cupsWriteRequestData(job_, pending_.data(), pending_.size()) != HTTP_STATUS_CONTINUE) {
        return abandonJob(PrinterStatus::NotResponding);
    }
    pending_.clear();
    return PrinterStatus::Ready;
}

// Breaking the connection in the middle of the request is what throws the printout away: the
// scheduler creates a job only from a request it has received whole.
PrinterStatus SpoolerPort::abandonJob(PrinterStatus reason) {
    pending_.clear();
    if (job_ != nullptr) {
        httpClose(job_);
        job_ = nullptr;
    }
    return reason;
}

}  // namespace figgleberry
