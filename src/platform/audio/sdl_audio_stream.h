#pragma once

#include <SDL.h>

#include <memory>

#include "platform/audio/audio_stream.h"

namespace figgleberry {

// The machine's default sound device through SDL's audio callback (SDL_AUDIODRIVER chooses
// another driver). The object holds SDL's audio subsystem for its life and a device stream from
// open() to close(): a paused SDL device still feeds the server silence, and the subsystem's own
// threads (a card watcher that looks ten times a second) would wake the machine for nothing, so
// the game keeps neither while there is no sound. Writes nothing to the terminal, whatever SDL or
// its drivers have to say.
class SdlAudioStream : public AudioStream {
public:
    // Starts SDL's audio subsystem with a driver that works (it connects to a sound server or
    // finds a card); nullptr if none does.
    static std::unique_ptr<SdlAudioStream> start();
    // Lets go of the subsystem, and of all of SDL's state if nothing else of SDL is in use, as
    // the module that holds SDL is about to be unloaded.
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
