/*
 * Keeps the sounding entry apart from the waiting ones: take() moves the head into playing_ and
 * notes when it ends, and busy() and timeUntilQuiet() judge both under the same mutex.
 */
#include "platform/tone_queue.h"

#include <algorithm>

namespace figgleberry {

void ToneQueue::append(std::span<const ToneEntry> entries) {
    const std::lock_guard lock(mutex_);
    waiting_.insert(waiting_.end(), entries.begin(), entries.end());
}

void ToneQueue::clear() {
    const std::lock_guard lock(mutex_);
    waiting_.clear();
    playing_.reset();
}

bool ToneQueue::busy() const {
    const std::lock_guard lock(mutex_);
    return (playing_ && playing_->counted) ||
           std::any_of(waiting_.begin(), waiting_.end(), [](const ToneEntry& entry) { return entry.counted; });
}

std::chrono::nanoseconds ToneQueue::timeUntilQuiet(std::chrono::nanoseconds now) const {
    const std::lock_guard lock(mutex_);
    const auto lastCounted =
        std::find_if(waiting_.rbegin(), waiting_.rend(), [](const ToneEntry& entry) { return entry.counted; });
    std::chrono::nanoseconds left{0};
    if (lastCounted != waiting_.rend()) {
        // base() points just past the last counted entry, so the sum includes it and the gaps
        // before it, but no trailing gap: 100 ms, gap 10, 50, gap 10 gives 160.
        for (auto entry = waiting_.begin(); entry != lastCounted.base(); ++entry) {
            left += entry->duration;
        }
    } else if (!playing_ || !playing_->counted) {
        return std::chrono::nanoseconds::zero();
    }
    // Even an uncounted gap now sounding delays the counted entries behind it; an overdue end adds
    // zero.
    if (playing_) {
        left += std::max(playingEnds_ - now, std::chrono::nanoseconds::zero());
    }
    return left;
}

std::optional<ToneEntry> ToneQueue::take(std::chrono::nanoseconds time) {
    const std::lock_guard lock(mutex_);
    // Cleared before the empty check, so busy() turns false once the last entry ends.
    playing_.reset();
    if (waiting_.empty()) {
        return std::nullopt;
    }
    playing_ = waiting_.front();
    waiting_.pop_front();
    playingEnds_ = time + playing_->duration;
    return playing_;
}

}  // namespace figgleberry
