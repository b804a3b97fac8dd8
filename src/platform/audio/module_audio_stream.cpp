#include "platform/audio/module_audio_stream.h"

#include "platform/audio/sound_module_entry.h"

namespace figgleberry {

std::unique_ptr<ModuleAudioStream> ModuleAudioStream::find(std::filesystem::path module) {
    std::unique_ptr<ModuleAudioStream> stream(new ModuleAudioStream(std::move(module)));
    return stream->load() ? std::move(stream) : nullptr;
}

bool ModuleAudioStream::open(Render render) {
    if (!stream_ && !load()) {
        return false;
    }
    if (!stream_->open(std::move(render))) {
        close();
        return false;
    }
    return true;
}

void ModuleAudioStream::close() {
    // The device stops first: its thread may still be asking the stream for its rate.
    if (stream_) {
        stream_->close();
    }
    stream_.reset();  // and SDL's audio layer
    module_.reset();
}

bool ModuleAudioStream::load() {
    module_.emplace(path_, kSoundEntry, SharedModule::OnRelease::Unload);
    if (module_->loaded()) {
        stream_.reset(module_->entry<decltype(figgleberry_start_sound)>()());
    }
    if (!stream_) {
        module_.reset();
        return false;
    }
    return true;
}

}  // namespace figgleberry
