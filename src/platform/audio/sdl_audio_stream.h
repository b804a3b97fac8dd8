#pragma once

#include <SDL.h>

#include <memory>

#include "platform/audio/audio_stream.h"

namespace figgleberry {

// The machine's default sound device through SDL's audio callback (SDL_AUDIODRIVER chooses
// another driver). Each open() starts SDL's audio subsystem and a new device stream, and close()
// ends both: a paused SDL device still feeds the server silence, and the subsystem's own threads
// (a card watcher that looks ten times a second) would wake the machine for nothing. Writes
// nothing to the terminal, whatever SDL or its drivers have to say.
class SdlAudioStream : public AudioStream {
public:
    // SDL's settings for the audio subsystem, on the program's thread before any other thread
    // uses SDL: SDL's hints are not made for two threads at once.
    static void prepare();
    // Looks for a driver that works (it connects to a sound server or finds a card); nullptr if
    // none does. Call prepare() first.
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
    bool subsystemStarted_ = false;
    Render render_;
    int sampleRate_ = 0;
    int bufferSamples_ = 0;
};

}  // namespace figgleberry
