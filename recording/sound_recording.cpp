/*
 * Loads raw 16-bit samples and cuts them into alternating spans of sound and silence, each
 * sounding span with its pitch. splitRecording settles all the borders first and calls
 * measureHertz only then, because a span can still grow while later runs are merged into it.
 */
#include "sound_recording.h"

#include <fstream>
#include <stdexcept>

namespace figgleberry::testing {
namespace {

// Rising zero crossings, in samples, placed between two samples by linear interpolation.
double measureHertz(const std::vector<std::int16_t>& samples, std::size_t first, std::size_t count, int sampleRate) {
    double firstEdge = -1.0;
    double lastEdge = -1.0;
    int edges = 0;
    for (std::size_t index = first + 1; index < first + count; ++index) {
        const double before = samples[index - 1];
        const double after = samples[index];
        if (before < 0.0 && after >= 0.0) {
            // With -100 at sample 10 and 300 at sample 11 the edge lies at 10 + 100/400 = 10.25.
            const double edge = static_cast<double>(index - 1) + before / (before - after);
            if (edges == 0) {
                firstEdge = edge;
            }
            lastEdge = edge;
            ++edges;
        }
    }
    // One edge bounds no whole cycle, so the pitch stays 0.
    if (edges < 2) {
        return 0.0;
    }
    // Edges at 10, 110 and 210 bound two cycles: at 44100 samples per second, 2 * 44100 / 200 =
    // 441 Hz.
    return (edges - 1) * static_cast<double>(sampleRate) / (lastEdge - firstEdge);
}

}  // namespace

std::vector<std::int16_t> readRecording(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("no recording at " + file.string());
    }
    // The division drops an odd last byte.
    std::vector<std::int16_t> samples(
        static_cast<std::size_t>(std::filesystem::file_size(file) / sizeof(std::int16_t)));
    in.read(reinterpret_cast<char*>(samples.data()),
            static_cast<std::streamsize>(samples.size() * sizeof(std::int16_t)));
    return samples;
}

std::vector<SoundSpan> splitRecording(const std::vector<std::int16_t>& samples, int sampleRate,
                                      std::size_t shortestSilence) {
    std::vector<SoundSpan> spans;
    std::size_t index = 0;
    while (index < samples.size()) {
        const bool zero = samples[index] == 0;
        std::size_t end = index;
        while (end < samples.size() && (samples[end] == 0) == zero) {
            ++end;
        }
        // Zeros at either end of the recording are silence however few they are.
        const bool silence = zero && (end - index >= shortestSilence || index == 0 || end == samples.size());
        // A short run of zeros counts as sound and joins its neighbours: 100 nonzero samples, 3
        // zeros and 50 nonzero samples become one span of 153.
        if (!spans.empty() && spans.back().sounding == !silence) {
            spans.back().samples = end - spans.back().firstSample;
        } else {
            spans.push_back(SoundSpan{!silence, index, end - index, 0.0});
        }
        index = end;
    }
    for (auto& span : spans) {
        if (span.sounding) {
            span.hertz = measureHertz(samples, span.firstSample, span.samples, sampleRate);
        }
    }
    return spans;
}

}  // namespace figgleberry::testing
