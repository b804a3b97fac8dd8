#pragma once

#include <SDL.h>

#include <memory>

#include "platform/audio/audio_stream.h"

namespace figgleberry {

// The machine's default sound device through SDL's audio callback (SDL_AUDIODRIVER chooses
// another driver). Holds SDL's audio subsystem for as long as it lives; each open() makes a new
// device stream and close() ends it, because a paused SDL device still feeds the server silence.
// Writes nothing to the terminal, whatever SDL or its drivers have to say.
class SdlAudioStream : public AudioStream {
public:
    // Starts SDL's audio subsystem, which looks for a driver that works (it connects to a sound
    // server or finds a card); nullptr if none does. Call it after the window, if any, is open:
    // SDL's hints and subsystem counts are not made for two threads at once.
    static std::unique_ptr<SdlAudioStream> start();
    ~SdlAudioStream() override;
    SdlAudioStream(const SdlAudioStream&) = delete;
    SdlAudioStream& operator=(const SdlAudioStream&) = delete;

    bool open(Render render) override;
    void close() override;
    int sampleRate() const override { return sampleRate_; }
    int bufferSamples() const override { return bufferSamples_; }

private:
    SdlAudioStream() = default;
    static void fill(void* stream, Uint8* bytes, int length);

    SDL_AudioDeviceID device_ = 0;
    Render render_;
    int sampleRate_ = 0;
    int bufferSamples_ = 0;
};

}  // namespace figgleberry
