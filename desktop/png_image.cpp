/*
 * Builds a complete PNG in memory. encodePng flattens the pixels into rows of one filter byte plus
 * RGB triples, storedZlib wraps those rows in a zlib stream, and putChunk frames each part with
 * its length and checksum. The chunks are appended in the order header, picture data, end mark,
 * which a PNG reader relies on.
 */
#include "png_image.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace figgleberry {
namespace {

std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
    // Filled on the first call and only read afterwards. Entry n holds the effect of shifting byte
    // n through eight bits, so the loop below advances a whole byte per step.
    static const auto table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            entries[n] = c;
        }
        return entries;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (const std::uint8_t byte : bytes) {
        c = table[(c ^ byte) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t adler32(std::span<const std::uint8_t> bytes) {
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const std::uint8_t byte : bytes) {
        // Reducing at every step keeps both sums below 65521, so each fits its 16-bit half of the
        // result.
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void putChunk(std::vector<std::uint8_t>& out, std::string_view type, std::span<const std::uint8_t> body) {
    putBigEndian(out, static_cast<std::uint32_t>(body.size()));
    // The checksum covers the type and the body but not the length, so the mark is taken after the
    // length is written.
    const auto start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), body.begin(), body.end());
    putBigEndian(out, crc32(std::span(out).subspan(start)));
}

// A zlib stream of stored deflate blocks, at most 65535 bytes each.
std::vector<std::uint8_t> storedZlib(std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> out{0x78, 0x01};
    std::size_t offset = 0;
    // The test comes last so that empty data still yields one final block. 70000 bytes give a
    // block of 65535 with flag 0, then one of 4465 with flag 1.
    do {
        const auto length = static_cast<std::uint16_t>(std::min<std::size_t>(data.size() - offset, 0xFFFF));
        const bool last = offset + length == data.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(length));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        // The length is repeated inverted, low byte first: a length of 5 is written as 05 00 FA
        // FF.
        out.push_back(static_cast<std::uint8_t>(~length));
        out.push_back(static_cast<std::uint8_t>(~length >> 8));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(offset),
                   data.begin() + static_cast<std::ptrdiff_t>(offset + length));
        offset += length;
    } while (offset < data.size());
    putBigEndian(out, adler32(data));
    return out;
}

}  // namespace

std::vector<std::uint8_t> encodePng(int width, int height, std::span<const std::uint32_t> argb) {
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < height; ++y) {
        rows.push_back(0);  // no filter
        for (int x = 0; x < width; ++x) {
            // argb must hold width * height pixels; the alpha byte is dropped.
            const std::uint32_t pixel = argb[static_cast<std::size_t>(y) * width + x];
            rows.push_back(static_cast<std::uint8_t>(pixel >> 16));
            rows.push_back(static_cast<std::uint8_t>(pixel >> 8));
            rows.push_back(static_cast<std::uint8_t>(pixel));
        }
    }
    std::vector<std::uint8_t> header;
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits per channel, RGB, deflate, no filter, no interlace

    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", storedZlib(rows));
    putChunk(png, "IEND", {});
    return png;
}

}  // namespace figgleberry
