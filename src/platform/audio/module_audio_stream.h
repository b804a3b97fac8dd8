#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/audio/audio_stream.h"
#include "platform/system/shared_module.h"

namespace figgleberry {

// The sound device's stream in the sound module, which holds SDL's audio layer and is loaded
// only while a stream is open (and while a device is looked for): at a prompt the game maps
// neither SDL nor the display and sound libraries it is linked with, except those that will not
// be unloaded once loaded.
class ModuleAudioStream : public AudioStream {
public:
    // Loads the module and starts its audio layer to see whether a device answers; nullptr if the
    // module cannot be loaded or no driver works.
    static std::unique_ptr<ModuleAudioStream> find(std::filesystem::path module);

    bool open(Render render) override;
    void close() override;
    // The stream's own, set before its device starts: the device's thread asks for the rate.
    int sampleRate() const override { return stream_ ? stream_->sampleRate() : 0; }
    int bufferSamples() const override { return stream_ ? stream_->bufferSamples() : 0; }

private:
    explicit ModuleAudioStream(std::filesystem::path module) : path_(std::move(module)) {}
    bool load();

    std::filesystem::path path_;
    std::optional<SharedModule> module_;  // outlives the stream, whose code it holds
    std::unique_ptr<AudioStream> stream_;
};

}  // namespace figgleberry
