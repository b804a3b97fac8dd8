/*
 * Reduces what a print queue or the scheduler reports to a single PrinterStatus. For a queue, the
 * comma-separated reasons are walked anew for each condition, every reason being split into
 * keyword and severity, so the order of the conditions decides and not the order of the reasons.
 * For a refusal, single codes are matched first and the ranges after them, from the top down.
 * Nothing is kept between calls.
 */
#include "platform/printer/spooler_status.h"

#include <algorithm>
#include <array>
#include <span>

namespace figgleberry {
namespace {

constexpr int kStoppedState = 5;

// IPP status code ranges and the few codes that matter here (RFC 8011 and libcups's own).
constexpr int kFirstErrorStatus = 0x0400;
constexpr int kFirstServerErrorStatus = 0x0500;
constexpr int kForbidden = 0x0401;
constexpr int kNotAuthenticated = 0x0402;
constexpr int kNotAuthorized = 0x0403;
constexpr int kNotFound = 0x0406;
constexpr int kGone = 0x0407;
constexpr int kFirstLibraryStatus = 0x1000;  // authentication cancelled, PKI errors, ...

constexpr std::array<std::string_view, 2> kPaperReasons{"media-empty", "media-needed"};
constexpr std::array<std::string_view, 4> kUnreachableReasons{"offline", "timed-out", "connecting-to-device",
                                                              "shutdown"};
constexpr std::array<std::string_view, 3> kSeveritySuffixes{"-error", "-warning", "-report"};

struct Reason {
    std::string_view keyword;
    bool isError;
};

// Cuts at most one suffix: "media-empty-error" gives "media-empty" with isError true,
// "offline-report" gives "offline" with false. The keyword is a view into the caller's text and
// must not outlive it.
Reason parseReason(std::string_view reason) {
    for (const std::string_view suffix : kSeveritySuffixes) {
        if (reason.size() > suffix.size() && reason.ends_with(suffix)) {
            return {reason.substr(0, reason.size() - suffix.size()), suffix == "-error"};
        }
    }
    return {reason, false};
}

bool isOneOf(std::string_view keyword, std::span<const std::string_view> keywords) {
    return std::ranges::find(keywords, keyword) != keywords.end();
}

template <typename Predicate>
bool anyReason(std::string_view reasons, Predicate matches) {
    while (!reasons.empty()) {
        // Without a further comma find() gives npos, which min() turns into the length of the
        // rest; for "none" that is 4, and the clamp below then removes 4 characters and not 5.
        const std::size_t comma = std::min(reasons.find(','), reasons.size());
        if (matches(parseReason(reasons.substr(0, comma)))) {
            return true;
        }
        reasons.remove_prefix(std::min(comma + 1, reasons.size()));
    }
    return false;
}

}  // namespace

PrinterStatus destinationStatus(int printerState, std::string_view reasons, bool acceptingJobs) {
    if (anyReason(reasons, [](Reason reason) { return isOneOf(reason.keyword, kPaperReasons); })) {
        return PrinterStatus::OutOfPaper;
    }
    if (anyReason(reasons, [](Reason reason) { return isOneOf(reason.keyword, kUnreachableReasons); })) {
        return PrinterStatus::NotResponding;
    }
    // Severity counts only here: "media-empty-report" has already returned OutOfPaper above, while
    // an unlisted keyword matters only with "-error".
    if (anyReason(reasons, [](Reason reason) { return reason.isError; })) {
        return PrinterStatus::Fault;
    }
    if (printerState == kStoppedState || !acceptingJobs) {
        return PrinterStatus::NotResponding;
    }
    return PrinterStatus::Ready;
}

PrinterStatus schedulerRefusalStatus(int ippStatus) {
    if (ippStatus < kFirstErrorStatus) {
        return PrinterStatus::Ready;
    }
    switch (ippStatus) {
        case kForbidden:
        case kNotAuthenticated:
        case kNotAuthorized:
        case kNotFound:
        case kGone: return PrinterStatus::Unavailable;
        default: break;
    }
    // Tested before the server range, because these codes also lie above 0x0500 and would
    // otherwise come out as NotResponding.
    if (ippStatus >= kFirstLibraryStatus) {
        return PrinterStatus::Unavailable;
    }
    return ippStatus >= kFirstServerErrorStatus ? PrinterStatus::NotResponding : PrinterStatus::Failed;
}

}  // namespace figgleberry
