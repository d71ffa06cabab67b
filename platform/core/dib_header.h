// The information header of a device-independent bitmap, as a .bmp file or a
// BITMAPINFO holds it: the 12-byte core header, OS/2 2.x headers of 16 to 64
// bytes, and the 40-, 52-, 56-, 108- and 124-byte Windows headers. One reading
// with one set of limits for the GDI calls and the texture loader.
#pragma once
#include <cstddef>
#include <cstdint>

namespace plat::core {

enum class DibHeaderKind { Core, Os2, Windows };

enum DibCompression : uint32_t {
    kDibRgb = 0,
    kDibRle8 = 1,
    kDibRle4 = 2,
    kDibBitFields = 3,
    kDibJpeg = 4,
    kDibPng = 5,
    kDibAlphaBitFields = 6,
};

// Sides beyond this are refused before anything is sized from them.
constexpr int64_t kDibMaxSide = 1 << 16;

struct DibHeader {
    uint32_t size = 0;
    DibHeaderKind kind = DibHeaderKind::Windows;
    int64_t width = 0;
    int64_t height = 0;  // rows, always positive
    bool topDown = false;
    uint32_t planes = 1;
    uint32_t bitCount = 0;
    uint32_t compression = kDibRgb;
    uint32_t sizeImage = 0;
    uint32_t colorsUsed = 0;
    // Red, green, blue and alpha masks: from the header or the words after
    // it for bit fields, else 5-5-5 for 16 bits and 8-8-8 for 32 bits.
    uint32_t masks[4] = {0, 0, 0, 0};
    bool bitFields = false;
    size_t tableOffset = 0;     // from the header's first byte: after the header and any masks after it
    size_t tableEntrySize = 4;  // 3 after a core header
    uint32_t tableEntries = 0;  // colorsUsed, or 2 to the bit count, at up to 8 bits; else 0
};

// Reads the header at `data`, of which `available` bytes may be read (the
// bit-field masks after a 40-byte header among them). False for a size no
// header has, a header or masks longer than `available`, a side of 0 or
// beyond kDibMaxSide, a depth other than 1, 2, 4, 8, 16, 24 or 32 (0 with
// JPEG or PNG data), a compression the depth cannot have, or more than 256
// colours.
bool readDibHeader(const uint8_t* data, size_t available, DibHeader* out);

}  // namespace plat::core
