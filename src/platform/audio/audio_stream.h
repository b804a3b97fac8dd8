#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace figgleberry {

// A sound device's output stream, opened only while there is something to play. open() starts
// calls of `render` on the device's own thread, each filling the next buffer of 16-bit mono
// samples; close() returns once they have stopped and the device has let go of the stream, so
// that neither this program nor a sound server does any work for a closed stream.
class AudioStream {
public:
    using Render = std::function<void(std::span<std::int16_t>)>;

    virtual ~AudioStream() = default;
    // False if the device cannot play now.
    virtual bool open(Render render) = 0;
    virtual void close() = 0;
    // Of the stream last opened.
    virtual int sampleRate() const = 0;
    virtual int bufferSamples() const = 0;
};

}  // namespace figgleberry
