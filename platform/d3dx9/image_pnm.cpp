// Binary portable grey maps ("P5") and pixel maps ("P6"), 8 or 16 bits per sample.
#include "image_decode.h"

namespace image {
namespace {

bool isSpace(uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// A decimal header field after whitespace and comments.
bool field(const uint8_t*& p, const uint8_t* end, uint32_t& value) {
    for (;;) {
        while (p < end && isSpace(*p)) ++p;
        if (p < end && *p == '#') {
            while (p < end && *p != '\n') ++p;
            continue;
        }
        break;
    }
    if (p >= end || *p < '0' || *p > '9') return false;
    uint64_t v = 0;
    while (p < end && *p >= '0' && *p <= '9') {
        v = v * 10 + uint32_t(*p++ - '0');
        if (v > 0xFFFFFFFF) return false;
    }
    value = uint32_t(v);
    return true;
}

}  // namespace

bool decodePnm(const uint8_t* d, size_t size, Image& out) {
    if (size < 3 || d[0] != 'P' || (d[1] != '5' && d[1] != '6')) return false;
    bool colour = d[1] == '6';
    const uint8_t* p = d + 2;
    const uint8_t* end = d + size;
    uint32_t width, height, maxValue;
    if (!field(p, end, width) || !field(p, end, height) || !field(p, end, maxValue)) return false;
    if (maxValue == 0 || maxValue > 65535 || p >= end || !isSpace(*p)) return false;
    ++p;  // exactly one whitespace character ends the header
    uint32_t channels = colour ? 3 : 1, sampleBytes = maxValue > 255 ? 2 : 1;
    if (uint64_t(width) * height * channels * sampleBytes > uint64_t(end - p)) return false;
    if (!allocate(out, width, height)) return false;
    out.fileFormat = kPpm;
    out.pixelFormat = colour ? kX8R8G8B8 : (sampleBytes == 2 ? kL16 : kL8);
    for (size_t i = 0; i < size_t(width) * height; ++i) {
        uint8_t* px = &out.rgba[i * 4];
        for (uint32_t c = 0; c < channels; ++c) {
            uint32_t v = sampleBytes == 2 ? uint32_t(p[0] << 8 | p[1]) : p[0];
            p += sampleBytes;
            if (v > maxValue) v = maxValue;
            px[c] = uint8_t((uint64_t(v) * 255 + maxValue / 2) / maxValue);
        }
        if (!colour) px[1] = px[2] = px[0];
    }
    return true;
}

}  // namespace image
