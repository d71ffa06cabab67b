// Truevision TGA: colour-mapped, true-colour and grey images, raw or run-length
// encoded, with the origin in any corner. The format has no signature, so the header
// is checked closely before anything is believed.
#include <cstring>

#include "image_bytes.h"
#include "image_decode.h"

namespace image {
namespace {

// One pixel of the given depth to RGBA.
void toRgba(const uint8_t* p, uint32_t bytes, bool grey, bool alphaBits, uint8_t* out) {
    if (grey) {
        out[0] = out[1] = out[2] = p[0];
        out[3] = bytes == 2 ? p[1] : 255;
        return;
    }
    switch (bytes) {
    case 2: {
        uint32_t v = le16(p);
        out[0] = uint8_t(((v >> 10) & 31) * 255 / 31);
        out[1] = uint8_t(((v >> 5) & 31) * 255 / 31);
        out[2] = uint8_t((v & 31) * 255 / 31);
        out[3] = alphaBits ? ((v & 0x8000) ? 255 : 0) : 255;
        break;
    }
    case 3:
        out[0] = p[2], out[1] = p[1], out[2] = p[0], out[3] = 255;
        break;
    default:
        out[0] = p[2], out[1] = p[1], out[2] = p[0], out[3] = alphaBits ? p[3] : 255;
        break;
    }
}

}  // namespace

bool decodeTga(const uint8_t* d, size_t size, Image& out) {
    if (size < 18) return false;
    uint32_t idLength = d[0], mapType = d[1], type = d[2];
    uint32_t mapFirst = le16(d + 3), mapLength = le16(d + 5), mapEntryBits = d[7];
    uint32_t width = le16(d + 12), height = le16(d + 14), depth = d[16], descriptor = d[17];
    bool rle = type >= 9;
    uint32_t base = rle ? type - 8 : type;
    if (mapType > 1 || (base != 1 && base != 2 && base != 3) || (type != base && type != base + 8)) return false;
    if ((base == 1) != (mapType == 1)) return false;
    if (descriptor & 0xC0) return false;  // interleaving was never used
    uint32_t alphaBits = descriptor & 0x0F;

    size_t pos = 18 + idLength;
    uint8_t map[256 * 4 + 4];
    uint32_t mapEntries = 0;
    if (mapType == 1) {
        if (mapEntryBits != 15 && mapEntryBits != 16 && mapEntryBits != 24 && mapEntryBits != 32) return false;
        uint32_t entryBytes = (mapEntryBits + 7) / 8;
        if (uint64_t(mapLength) * entryBytes > size || pos > size - uint64_t(mapLength) * entryBytes) return false;
        if (depth != 8 || mapFirst + mapLength > 256) return false;
        std::memset(map, 0, sizeof map);
        for (uint32_t i = 0; i < mapLength; ++i)
            toRgba(d + pos + i * entryBytes, entryBytes, false, mapEntryBits == 32 || (mapEntryBits == 16 && alphaBits),
                   map + (mapFirst + i) * 4);
        mapEntries = mapFirst + mapLength;
        pos += size_t(mapLength) * entryBytes;
    } else if (base == 2) {
        if (depth != 15 && depth != 16 && depth != 24 && depth != 32) return false;
    } else if (depth != 8 && depth != 16) {
        return false;
    }
    if (pos > size) return false;
    uint32_t pixelBytes = (depth + 7) / 8;
    bool grey = base == 3;
    bool hasAlpha = alphaBits > 0 && (depth == 32 || depth == 16);

    uint64_t pixels = uint64_t(width) * height;
    size_t left = size - pos;
    if (!rle && pixels * pixelBytes > left) return false;
    if (rle && pixels > uint64_t(left) * 128) return false;  // a packet of 1 + n bytes gives at most 128 pixels
    if (!allocate(out, width, height)) return false;
    out.fileFormat = kTga;
    out.pixelFormat = grey ? (depth == 16 ? kA8L8 : kL8)
                     : base == 1 ? kP8
                     : depth == 32 ? (hasAlpha ? kA8R8G8B8 : kX8R8G8B8)
                     : depth == 24 ? kR8G8B8
                     : (hasAlpha ? kA1R5G5B5 : kX1R5G5B5);

    bool rightToLeft = descriptor & 0x10, topDown = descriptor & 0x20;
    auto store = [&](uint64_t i, const uint8_t* src) {
        uint32_t x = uint32_t(i % width), y = uint32_t(i / width);
        if (rightToLeft) x = width - 1 - x;
        if (!topDown) y = height - 1 - y;
        uint8_t* px = out.pixel(x, y);
        if (base == 1) {
            static const uint8_t black[4] = {0, 0, 0, 255};
            std::memcpy(px, src[0] < mapEntries ? map + src[0] * 4 : black, 4);
        } else {
            toRgba(src, pixelBytes, grey, hasAlpha, px);
        }
    };
    const uint8_t* p = d + pos;
    const uint8_t* end = d + size;
    uint64_t i = 0;
    while (i < pixels) {
        if (!rle) {
            store(i++, p);
            p += pixelBytes;
            continue;
        }
        if (p >= end) return false;
        uint32_t header = *p++, count = (header & 0x7F) + 1;
        if (header & 0x80) {
            if (size_t(end - p) < pixelBytes) return false;
            for (uint32_t k = 0; k < count && i < pixels; ++k) store(i++, p);
            p += pixelBytes;
        } else {
            if (size_t(end - p) < uint64_t(count) * pixelBytes) return false;
            for (uint32_t k = 0; k < count && i < pixels; ++k, p += pixelBytes) store(i++, p);
        }
    }
    return true;
}

}  // namespace image
