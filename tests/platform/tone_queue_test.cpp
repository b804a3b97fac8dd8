/*
 * Runs a ToneQueue between an appending and a taking thread and checks that no entry is lost,
 * doubled or reordered. The frequencies serve as serial numbers from 1 to 6000. Only the player
 * thread touches the list of taken entries until join, so the list needs no lock.
 */
#include "platform/tone_queue.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

namespace figgleberry {
namespace {

// The Speaker appends on the game's thread while the sound thread takes: every entry arrives
// once, in the order appended, and the queue drains to quiet.
TEST(ToneQueue, EntriesAppendedWhileAnotherThreadTakesArriveOnceInOrder) {
    constexpr int kChunks = 2000;
    constexpr int kChunkSize = 3;
    ToneQueue queue;
    std::vector<std::uint16_t> taken;
    std::thread player([&] {
        std::chrono::nanoseconds time{0};
        while (taken.size() < static_cast<std::size_t>(kChunks * kChunkSize)) {
            if (const auto entry = queue.take(time)) {
                taken.push_back(entry->frequency);
                // The clock is simulated: it moves on by each entry's duration, so the next take
                // asks at the moment that entry ends.
                time += entry->duration;
            } else {
                std::this_thread::yield();
            }
        }
    });
    for (int chunk = 0; chunk < kChunks; ++chunk) {
        std::array<ToneEntry, kChunkSize> entries{};
        for (int index = 0; index < kChunkSize; ++index) {
            entries[static_cast<std::size_t>(index)] = ToneEntry{
                true, static_cast<std::uint16_t>(chunk * kChunkSize + index + 1), std::chrono::microseconds(1)};
        }
        queue.append(entries);
        // The answer is ignored; the call is made so that busy runs while the other thread takes.
        queue.busy();
    }
    player.join();
    ASSERT_EQ(taken.size(), static_cast<std::size_t>(kChunks * kChunkSize));
    for (std::size_t index = 0; index < taken.size(); ++index) {
        ASSERT_EQ(taken[index], index + 1) << "entry " << index;
    }
    // All entries together last 6000 microseconds, so at one second the last one is long over.
    EXPECT_FALSE(queue.take(std::chrono::seconds(1)));
    EXPECT_FALSE(queue.busy());
}

}  // namespace
}  // namespace figgleberry
