// Prints a recording of 16-bit mono samples as its runs of sound and silence, one a line:
// "sound HERTZ MILLISECONDS" or "silence MILLISECONDS". Usage: recording_spans FILE RATE
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "sound_recording.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: recording_spans FILE RATE\n");
        return 2;
    }
    const int rate = std::atoi(argv[2]);
    try {
        for (const auto& span :
             figgleberry::testing::splitRecording(figgleberry::testing::readRecording(argv[1]), rate)) {
            if (span.sounding) {
                std::printf("sound %.1f %.3f\n", span.hertz, span.milliseconds(rate));
            } else {
                std::printf("silence %.3f\n", span.milliseconds(rate));
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "recording_spans: %s\n", error.what());
        return 1;
    }
    return 0;
}
