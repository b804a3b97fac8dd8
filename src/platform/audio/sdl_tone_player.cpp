#include "platform/audio/sdl_tone_player.h"

#include <fcntl.h>
#include <unistd.h>

namespace figgleberry {
namespace {

constexpr int kWantedRate = 48000;
// Well under the shortest silent gap of a tune (about 15 ms): a tune that follows a foreground
// one is always queued before the callback reaches the end of that gap. Also keeps the delay from
// a tune to its sound to about one buffer.
constexpr Uint16 kBufferSamples = 256;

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

void discardLog(void*, int, SDL_LogPriority, const char*) {}

}  // namespace

std::unique_ptr<SdlTonePlayer> SdlTonePlayer::open(Clock& clock) {
    const QuietStandardError quiet;
    SDL_LogSetOutputFunction(discardLog, nullptr);
    // The terminal and the window own the signals; SDL must not take SIGINT or SIGTERM from them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Figgleberry");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return nullptr;
    }
    std::unique_ptr<SdlTonePlayer> player(new SdlTonePlayer(clock));
    SDL_AudioSpec wanted{};
    wanted.freq = kWantedRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = kBufferSamples;
    wanted.callback = fillBuffer;
    wanted.userdata = player.get();
    SDL_AudioSpec obtained{};
    // A device that wants another rate gets it (no resampling); SDL converts format and channels.
    player->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (player->device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    player->bufferSamples_ = obtained.samples;
    player->synthesizer_ = ToneSynthesizer(obtained.freq);
    // A device opens paused; from here on the callback runs, silent until something is queued.
    SDL_PauseAudioDevice(player->device_, 0);
    return player;
}

SdlTonePlayer::SdlTonePlayer(Clock& clock) : clock_(clock) {}

SdlTonePlayer::~SdlTonePlayer() {
    if (device_ == 0) {
        return;
    }
    const QuietStandardError quiet;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlTonePlayer::attach(ToneQueue& queue) {
    SDL_LockAudioDevice(device_);
    synthesizer_.attach(&queue);
    SDL_UnlockAudioDevice(device_);
}

void SdlTonePlayer::detach() {
    SDL_LockAudioDevice(device_);
    synthesizer_.attach(nullptr);
    SDL_UnlockAudioDevice(device_);
}

// The callback looks at the queue at the start of every buffer, which is soon enough.
void SdlTonePlayer::start() {}

void SdlTonePlayer::silence() {
    SDL_LockAudioDevice(device_);
    synthesizer_.cutOff();
    SDL_UnlockAudioDevice(device_);
}

void SdlTonePlayer::observe(BufferObserver observer) {
    SDL_LockAudioDevice(device_);
    observer_ = std::move(observer);
    SDL_UnlockAudioDevice(device_);
}

void SdlTonePlayer::fillBuffer(void* userdata, Uint8* stream, int length) {
    auto& player = *static_cast<SdlTonePlayer*>(userdata);
    const std::span samples(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(length) / 2);
    const auto made = player.clock_.now();
    player.synthesizer_.fill(samples, made);
    if (player.observer_) {
        player.observer_(samples, made);
    }
}

}  // namespace figgleberry
