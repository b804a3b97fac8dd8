#include "platform/audio/sdl_audio_stream.h"

#include <fcntl.h>
#include <unistd.h>

namespace figgleberry {
namespace {

constexpr int kWantedRate = 48000;
// Under the shortest silent gap of a tune (about 15 ms): a tune that follows a foreground one is
// always queued before the callback reaches the end of that gap. Twice the smallest the servers
// take, so that a busy machine does not starve the stream, and the delay from a tune to its sound
// stays about one buffer.
constexpr Uint16 kBufferSamples = 512;

// SDL and the sound libraries under it report their troubles on fd 2, which is the screen while a
// curses display is up. For as long as one of these lives, fd 2 goes to /dev/null.
class QuietStandardError {
public:
    QuietStandardError() : saved_(dup(STDERR_FILENO)) {
        const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (sink >= 0) {
            dup2(sink, STDERR_FILENO);
            close(sink);
        }
    }
    ~QuietStandardError() {
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_;
};

}  // namespace

std::unique_ptr<SdlAudioStream> SdlAudioStream::start() {
    const QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return nullptr;
    }
    return std::unique_ptr<SdlAudioStream>(new SdlAudioStream());
}

SdlAudioStream::~SdlAudioStream() {
    close();
    const QuietStandardError quiet;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(0) == 0) {
        SDL_Quit();
    }
}

bool SdlAudioStream::open(Render render) {
    close();
    const QuietStandardError quiet;
    render_ = std::move(render);
    SDL_AudioSpec wanted{};
    wanted.freq = kWantedRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = kBufferSamples;
    wanted.callback = fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // A device that wants another rate gets it (no resampling); SDL converts format and channels.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        return false;
    }
    sampleRate_ = obtained.freq;
    bufferSamples_ = obtained.samples;
    // A device opens paused.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioStream::close() {
    if (device_ != 0) {
        const QuietStandardError quiet;
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
}

void SdlAudioStream::fill(void* stream, Uint8* bytes, int length) {
    static_cast<SdlAudioStream*>(stream)->render_(
        std::span(reinterpret_cast<std::int16_t*>(bytes), static_cast<std::size_t>(length) / 2));
}

}  // namespace figgleberry
