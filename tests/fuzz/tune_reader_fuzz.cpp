// Arbitrary tune texts: the reader either queues sound entries that are all well-formed, or raises
// error 5 and leaves the settings as they were.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/device_error.h"
#include "console/tune_reader.h"

namespace {

using namespace figgleberry;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool inRange(const TuneSettings& settings) {
    return settings.octave >= 0 && settings.octave <= 6 && settings.noteLength >= 1 && settings.noteLength <= 64 &&
           settings.tempo >= 32 && settings.tempo <= 255;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TuneSettings settings;
    const TuneSettings before = settings;
    try {
        const auto entries = readTune(text, settings);
        check(inRange(settings));
        // The longest entry is a whole note at the slowest tempo: 240 / 32 seconds.
        for (const auto& entry : entries) {
            check(entry.duration > std::chrono::nanoseconds::zero());
            check(entry.duration <= std::chrono::milliseconds(7500));
            check(entry.frequency == 0 || (entry.frequency >= 32 && entry.frequency <= 7902));
        }
    } catch (const DeviceError& error) {
        check(error.number() == ErrorNumber::IllegalFunctionCall);
        check(settings == before);
    }
    return 0;
}
