#pragma once

namespace figgleberry {

class ToneQueue;

// Porting seam for sound. A backend works the Speaker's ToneQueue off in the background: it takes
// the entry at the head, sounds its frequency as a square wave (0: silence) for exactly its duration,
// takes the next with no pause whatever the program is doing, and is silent while the queue is
// empty. The times it passes to ToneQueue::take are on the clock the program waits by.
class ToneOutput {
public:
    virtual ~ToneOutput() = default;
    // Works `queue` off from now on. detach() returns only once the backend no longer touches it.
    virtual void attach(ToneQueue& queue) = 0;
    virtual void detach() = 0;
    // Entries were appended: start playing if idle.
    virtual void start() = 0;
    // The queue was emptied: stop the entry being played at once.
    virtual void silence() = 0;
};

}  // namespace figgleberry
