#include "platform/printer/spooler_port.h"

#include <cups/cups.h>

#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/printer/spooler_status.h"

namespace figgleberry {
namespace {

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

// The destination named the way `lp` names it, and the variable that named it; no name means the
// default.
struct Request {
    const char* variable = nullptr;
    std::optional<std::string> name;
    // Set to nothing, the variable names no destination and the default is taken.
    bool emptyVariable = false;
};

Request requestedDestination() {
    Request request;
    for (const char* variable : {"LPDEST", "PRINTER"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return {variable, value, false};
        }
        if (value != nullptr && request.variable == nullptr) {
            request = {variable, std::nullopt, true};
        }
    }
    return request;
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

// Why looking a destination up on `connection` found none. libcups calls every such failure "not
// found", whether the scheduler answered that there is no such queue or gave no answer at all; the
// connection tells them apart, and a scheduler that hung up or stopped answering is not responding.
PrinterStatus lookupFailure(http_t* connection) {
    const bool answered = httpError(connection) == 0 && httpGetStatus(connection) != HTTP_STATUS_ERROR;
    return answered ? lastRefusal() : PrinterStatus::NotResponding;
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
    // A scheduler that loses the connection part-way makes a job of what it had received; held,
    // that part never prints. The job is released once the scheduler has accepted all of it.
    ippAddString(request, IPP_TAG_JOB, IPP_TAG_KEYWORD, "job-hold-until", nullptr, "indefinite");
    return request;
}

// The parts of printouts broken off before: held jobs of this user that nobody will release.
void cancelBrokenOffJobs(http_t* connection, const std::string& destination) {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(connection, &jobs, destination.c_str(), 1, CUPS_WHICHJOBS_ACTIVE);
    for (int i = 0; i < count; ++i) {
        if (jobs[i].state == IPP_JSTATE_HELD && std::string_view(jobs[i].title) == kJobTitle) {
            cupsCancelJob2(connection, destination.c_str(), jobs[i].id, 0);
        }
    }
    cupsFreeJobs(count, jobs);
}

PrinterStatus releaseJob(http_t* connection, ipp_t* printJobResponse) {
    const char* jobUri = ippGetString(ippFindAttribute(printJobResponse, "job-uri", IPP_TAG_URI), 0, nullptr);
    if (jobUri == nullptr) {
        return PrinterStatus::Failed;
    }
    ipp_t* request = ippNewRequest(IPP_OP_RELEASE_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, jobUri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippDelete(cupsDoRequest(connection, request, "/jobs"));
    return cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE ? lastRefusal() : PrinterStatus::Ready;
}

std::string noSchedulerReason() {
    const char* named = std::getenv("CUPS_SERVER");
    if (named != nullptr && *named != '\0') {
        return std::string("CUPS_SERVER names a print scheduler that does not answer: ") + cupsServer();
    }
    return std::string("no print scheduler answers at ") + cupsServer() +
           "; is CUPS installed and running (`lpstat -r`)?";
}

std::string missingDestinationReason(const Request& requested) {
    if (requested.name) {
        return std::string(requested.variable) + " names a destination that does not exist: " + *requested.name +
               "; `lpstat -d` shows the default";
    }
    const std::string none =
        "there is no default destination; `lpstat -p` lists the destinations and `lpoptions -d NAME` makes one the "
        "default";
    return requested.emptyVariable ? std::string(requested.variable) + " is empty, and " + none : none;
}

ExchangeResult findingDestination(SchedulerLine& line, const Request& requested) {
    http_t* connection = line.connect();
    if (connection == nullptr) {
        return {PrinterStatus::Unavailable, {}, noSchedulerReason()};
    }
    ExchangeResult result;
    if (cups_dest_t* dest = findDestination(connection, requested.name)) {
        result = {PrinterStatus::Ready, dest->name, {}};
        cupsFreeDests(1, dest);
    } else {
        result.status = lookupFailure(connection);
        result.reason = result.status == PrinterStatus::NotResponding
                            ? std::string("the print scheduler does not answer")
                            : missingDestinationReason(requested);
    }
    httpClose(connection);
    return result;
}

// The request is started only for a queue that is ready to take it.
ExchangeResult startingJob(SchedulerLine& line, const std::string& destination) {
    line.job = line.connect();
    if (line.job == nullptr) {
        return {PrinterStatus::NotResponding, {}, noSchedulerReason()};
    }
    cups_dest_t* dest = cupsGetNamedDest(line.job, destination.c_str(), nullptr);
    if (dest == nullptr) {
        const PrinterStatus failure = lookupFailure(line.job);
        line.dropJob();
        return {failure, {}, "the destination " + destination + " is gone; `lpstat -p` lists the destinations"};
    }
    const PrinterStatus queue = queueStatus(*dest);
    cupsFreeDests(1, dest);
    if (queue != PrinterStatus::Ready) {
        line.dropJob();
        return {
            queue, {}, "the destination " + destination + " is not ready; `lpstat -p " + destination + "` says why"};
    }
    cancelBrokenOffJobs(line.job, destination);
    ipp_t* request = printJobRequest(destination);
    const http_status_t started = cupsSendRequest(line.job, request, "/", CUPS_LENGTH_VARIABLE);
    ippDelete(request);
    if (started != HTTP_STATUS_CONTINUE) {
        ExchangeResult refused{lastRefusal(), {}, destination + " refused the printout: " + cupsLastErrorString()};
        line.dropJob();
        return refused;
    }
    return {PrinterStatus::Ready, {}, {}};
}

ExchangeResult sendingBytes(SchedulerLine& line, const std::string& bytes) {
    if (!bytes.empty() && cupsWriteRequestData(line.job, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE) {
        line.dropJob();
        return {PrinterStatus::NotResponding, {}, "the print scheduler stopped taking the printout"};
    }
    return {PrinterStatus::Ready, {}, {}};
}

ExchangeResult finishingJob(SchedulerLine& line, const std::string& lastBytes) {
    ExchangeResult sent = sendingBytes(line, lastBytes);
    if (sent.status != PrinterStatus::Ready) {
        return sent;
    }
    ipp_t* response = cupsGetResponse(line.job, "/");
    const PrinterStatus accepted =
        cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE ? lastRefusal() : releaseJob(line.job, response);
    ippDelete(response);
    line.dropJob();
    return {accepted,
            {},
            accepted == PrinterStatus::Ready
                ? std::string()
                : std::string("the print scheduler refused the printout: ") + cupsLastErrorString()};
}

}  // namespace

PrinterStatus SpoolerPort::open() {
    close();
    destination_.clear();
    failureReason_.clear();
    return begin(Step::FindingDestination, [requested = requestedDestination()](SchedulerLine& line) {
        return findingDestination(line, requested);
    });
}

PrinterStatus SpoolerPort::write(std::uint8_t byte) {
    if (!jobRunning_) {
        if (destination_.empty()) {
            return PrinterStatus::Unavailable;
        }
        pending_.assign(1, static_cast<char>(byte));
        return begin(Step::StartingJob,
                     [destination = destination_](SchedulerLine& line) { return startingJob(line, destination); });
    }
    pending_.push_back(static_cast<char>(byte));
    if (byte != '\n' && pending_.size() < kLongestPiece) {
        return PrinterStatus::Ready;
    }
    return begin(Step::SendingLine,
                 [bytes = std::exchange(pending_, {})](SchedulerLine& line) { return sendingBytes(line, bytes); });
}

PrinterStatus SpoolerPort::endPrintout() {
    if (!jobRunning_) {
        return PrinterStatus::Ready;
    }
    return begin(Step::FinishingJob,
                 [bytes = std::exchange(pending_, {})](SchedulerLine& line) { return finishingJob(line, bytes); });
}

void SpoolerPort::close() {
    if (jobRunning_) {
        worker_.dropJob();
    }
    jobRunning_ = false;
    pending_.clear();
}

PrinterStatus SpoolerPort::answer(std::chrono::nanoseconds longest) {
    const std::optional<ExchangeResult> result = worker_.result(longest);
    if (!result) {
        return PrinterStatus::Busy;
    }
    const bool ready = result->status == PrinterStatus::Ready;
    if (!ready) {
        failureReason_ = result->reason;
    }
    switch (std::exchange(step_, Step::None)) {
        case Step::FindingDestination: destination_ = ready ? result->destination : std::string(); break;
        case Step::StartingJob:
            jobRunning_ = ready;
            if (!ready) {
                pending_.clear();
            }
            break;
        case Step::SendingLine: jobRunning_ = ready; break;
        case Step::FinishingJob: jobRunning_ = false; break;
        case Step::None: break;
    }
    return result->status;
}

void SpoolerPort::abandon() {
    worker_.abandon();
    step_ = Step::None;
    jobRunning_ = false;
    pending_.clear();
}

PrinterStatus SpoolerPort::begin(Step step, SchedulerWorker::Exchange exchange) {
    step_ = step;
    worker_.start(std::move(exchange));
    return PrinterStatus::Busy;
}

}  // namespace figgleberry
