// Windows bitmaps: every header size (core, OS/2, info, V4, V5), 1 to 32 bits per
// pixel, palettes, bit-field masks, RLE4 and RLE8, bottom-up and top-down rows, and
// embedded JPEG or PNG data.
#include <algorithm>
#include <cstring>

#include "core/dib_header.h"
#include "image_bytes.h"
#include "image_decode.h"

namespace image {
namespace {

using plat::core::DibHeader;

// The colour table of a palette image, as RGBA.
bool readPalette(const uint8_t* d, size_t size, const DibHeader& h, uint8_t palette[256][4], uint32_t& entries) {
    const size_t offset = 14 + h.tableOffset;
    entries = h.tableEntries;
    if (offset > size || uint64_t(entries) * h.tableEntrySize > size - offset) return false;
    for (uint32_t i = 0; i < entries; ++i) {
        const uint8_t* e = d + offset + i * h.tableEntrySize;
        palette[i][0] = e[2], palette[i][1] = e[1], palette[i][2] = e[0], palette[i][3] = 255;
    }
    return true;
}

void putIndex(Image& img, uint32_t x, uint32_t y, uint32_t index, const uint8_t palette[256][4], uint32_t entries) {
    // an index beyond the palette shows black, as the palette's missing entries would
    static const uint8_t black[4] = {0, 0, 0, 255};
    std::memcpy(img.pixel(x, y), index < entries ? palette[index] : black, 4);
}

bool decodeRle(const uint8_t* p, const uint8_t* end, bool four, bool topDown, Image& img, const uint8_t palette[256][4],
               uint32_t entries) {
    uint32_t x = 0, row = 0;  // row counts from the first stored row
    auto y = [&] { return topDown ? row : img.height - 1 - row; };
    auto put = [&](uint32_t index) {
        if (x < img.width && row < img.height) putIndex(img, x, y(), index, palette, entries);
        ++x;
    };
    while (end - p >= 2) {
        uint8_t count = p[0], value = p[1];
        p += 2;
        if (count > 0) {
            for (uint32_t i = 0; i < count; ++i) put(four ? ((i & 1) ? value & 0xF : value >> 4) : value);
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++row;
        } else if (value == 1) {  // end of bitmap
            return true;
        } else if (value == 2) {  // delta
            if (end - p < 2) return false;
            x += p[0];
            row += p[1];
            p += 2;
        } else {  // absolute run, padded to a 16-bit boundary
            size_t bytes = four ? (size_t(value) + 1) / 2 : value;
            size_t padded = (bytes + 1) & ~size_t(1);
            if (size_t(end - p) < bytes) return false;
            for (uint32_t i = 0; i < value; ++i) put(four ? ((i & 1) ? p[i / 2] & 0xF : p[i / 2] >> 4) : p[i]);
            p += std::min(padded, size_t(end - p));
        }
        if (row >= img.height) return true;
    }
    return true;  // a missing end marker ends the bitmap where the data ends
}

}  // namespace

bool decodeBmp(const uint8_t* d, size_t size, Image& out) {
    DibHeader h;
    if (size < 14 || d[0] != 'B' || d[1] != 'M' || !plat::core::readDibHeader(d + 14, size - 14, &h)) return false;
    out.fileFormat = kBmp;
    uint32_t offBits = le32(d + 10);
    if (offBits >= size) return false;
    const uint8_t* bits = d + offBits;
    size_t bitsSize = size - offBits;

    if (h.compression == plat::core::kDibJpeg || h.compression == plat::core::kDibPng) {
        bool ok = h.compression == plat::core::kDibJpeg ? decodeJpeg(bits, bitsSize, out) : decodePng(bits, bitsSize, out);
        out.fileFormat = kBmp;
        return ok;
    }
    const bool topDown = h.topDown;
    const int64_t height = h.height;

    uint8_t palette[256][4];
    uint32_t entries = 0;
    if (h.bitCount <= 8) {
        if (!readPalette(d, size, h, palette, entries)) return false;
        out.pixelFormat = kP8;
    }

    if (h.compression == plat::core::kDibRle8 || h.compression == plat::core::kDibRle4) {
        bool four = h.compression == plat::core::kDibRle4;
        // each two bytes of RLE data give at most 255 pixels
        if (uint64_t(h.width) * uint64_t(height) > uint64_t(bitsSize) * 128 + 255) return false;
        if (!allocate(out, uint64_t(h.width), uint64_t(height))) return false;
        return decodeRle(bits, bits + bitsSize, four, topDown, out, palette, entries);
    }

    uint64_t stride = ((uint64_t(h.width) * h.bitCount + 31) / 32) * 4;
    if (stride * uint64_t(height) > bitsSize) return false;
    if (!allocate(out, uint64_t(h.width), uint64_t(height))) return false;

    const uint32_t* masks = h.masks;
    if (h.bitCount == 16)
        out.pixelFormat = masks[3] ? kA1R5G5B5 : (masks[1] == 0x07E0 ? kR5G6B5 : kX1R5G5B5);
    else if (h.bitCount == 32)
        out.pixelFormat = masks[3] ? kA8R8G8B8 : kX8R8G8B8;
    else if (h.bitCount == 24)
        out.pixelFormat = kR8G8B8;
    MaskChannel r(masks[0]), g(masks[1]), b(masks[2]), a(masks[3]);

    for (uint32_t row = 0; row < out.height; ++row) {
        const uint8_t* src = bits + row * stride;
        uint32_t y = topDown ? row : out.height - 1 - row;
        for (uint32_t x = 0; x < out.width; ++x) {
            uint8_t* px = out.pixel(x, y);
            switch (h.bitCount) {
            case 1: case 2: case 4: case 8: {
                uint32_t bit = x * h.bitCount;
                uint32_t index = (src[bit / 8] >> (8 - h.bitCount - bit % 8)) & ((1u << h.bitCount) - 1);
                putIndex(out, x, y, index, palette, entries);
                break;
            }
            case 24:
                px[0] = src[x * 3 + 2], px[1] = src[x * 3 + 1], px[2] = src[x * 3], px[3] = 255;
                break;
            default: {
                uint32_t v = h.bitCount == 16 ? le16(src + x * 2) : le32(src + x * 4);
                px[0] = r(v, 0), px[1] = g(v, 0), px[2] = b(v, 0), px[3] = a(v, 255);
                break;
            }
            }
        }
    }
    return true;
}

}  // namespace image
