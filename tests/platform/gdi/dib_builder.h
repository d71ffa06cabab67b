// Builds DIBs byte by byte for the tests, independently of the code under test.
#pragma once
#include <windows.h>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <vector>

namespace gdi_test {

// Keeps the information block and the pixels apart. bmi() and header() point into info, so any
// resize of info invalidates them.
struct DibBytes {
    std::vector<uint8_t> info;  // header, masks or colour table
    std::vector<uint8_t> bits;
    const BITMAPINFO* bmi() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
    const BITMAPINFOHEADER* header() const { return reinterpret_cast<const BITMAPINFOHEADER*>(info.data()); }
};

// Colour table entry i of the test images: the red byte alone tells entries apart.
inline COLORREF tableColor(int i) { return RGB(i, 255 - i, (i * 7) & 0xFF); }

// One test image. colorsUsed 0 means a full table of 1 << bitCount entries for depths up to 8.
struct DibSpec {
    int width, height;
    int bitCount;
    bool topDown;
    DWORD headerSize;
    DWORD compression = BI_RGB;
    DWORD colorsUsed = 0;
};

// Lets gtest print a DibSpec parameter, such as "5x3 24bpp bottom-up header 40".
inline void PrintTo(const DibSpec& s, std::ostream* out) {
    *out << s.width << "x" << s.height << " " << s.bitCount << "bpp " << (s.topDown ? "top-down" : "bottom-up")
         << " header " << s.headerSize;
}

// Rows round up to a multiple of 4 bytes. For example, 5 pixels at 24 bits are 120 bits, (120 +
// 31) / 32 = 4 words, which is 16 bytes.
inline size_t dibStride(int width, int bitCount) { return ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4; }

// Header (of the requested size) and colour table or masks; no pixels.
inline std::vector<uint8_t> dibHeader(const DibSpec& s, const uint32_t* masks = nullptr) {
    // Starts as headerSize zero bytes, so fields past BITMAPINFOHEADER in 108- and 124-byte
    // headers stay zero.
    std::vector<uint8_t> info(s.headerSize, 0);
    int tableEntries = s.bitCount <= 8 ? (s.colorsUsed ? (int)s.colorsUsed : 1 << s.bitCount) : 0;
    // The 12-byte core header has 16-bit sizes and no sign for orientation. Its table entries are
    // 3 bytes in blue, green, red order.
    if (s.headerSize == sizeof(BITMAPCOREHEADER)) {
        BITMAPCOREHEADER h{sizeof h, (WORD)s.width, (WORD)s.height, 1, (WORD)s.bitCount};
        std::memcpy(info.data(), &h, sizeof h);
        for (int i = 0; i < tableEntries; ++i) {
            COLORREF c = tableColor(i);
            info.push_back(GetBValue(c));
            info.push_back(GetGValue(c));
            info.push_back(GetRValue(c));
        }
        return info;
    }
    BITMAPINFOHEADER h{};
    h.biSize = s.headerSize;
    h.biWidth = s.width;
    // A negative height marks a top-down image.
    h.biHeight = s.topDown ? -s.height : s.height;
    h.biPlanes = 1;
    h.biBitCount = (WORD)s.bitCount;
    h.biCompression = s.compression;
    h.biClrUsed = s.colorsUsed;
    std::memcpy(info.data(), &h, sizeof h);
    // Masks go at offset 40. In a longer header they fall inside it; a 40-byte header first grows
    // by 12 bytes to hold them.
    if (masks) {
        if (s.headerSize == sizeof(BITMAPINFOHEADER)) info.resize(info.size() + 12);
        std::memcpy(info.data() + sizeof(BITMAPINFOHEADER), masks, 12);
    }
    // Four-byte entries follow the header and any masks, with the fourth byte zero.
    for (int i = 0; i < tableEntries; ++i) {
        COLORREF c = tableColor(i);
        uint8_t q[4] = {GetBValue(c), GetGValue(c), GetRValue(c), 0};
        info.insert(info.end(), q, q + 4);
    }
    return info;
}

// The test picture: pixel (x, y) (y from the top) as a colour-table index or an RGB value.
inline int testIndex(int x, int y, int entries) { return (x + 3 * y + 1) % entries; }
inline COLORREF testColor(int x, int y, int bitCount) {
    if (bitCount == 16) return RGB(((x * 5 + y) % 32) * 255 / 31 + 0, ((y * 9 + x) % 32) * 255 / 31, ((x + y) % 32) * 255 / 31);
    return RGB(x * 40 + 3, y * 60 + 5, (x * y * 13) & 0xFF);
}

// Uncompressed pixels of the test picture in the layout its DibSpec describes.
inline DibBytes testDib(const DibSpec& s) {
    DibBytes d;
    d.info = dibHeader(s);
    size_t stride = dibStride(s.width, s.bitCount);
    d.bits.assign(stride * s.height, 0);
    int entries = s.colorsUsed ? (int)s.colorsUsed : (1 << (s.bitCount <= 8 ? s.bitCount : 0));
    for (int y = 0; y < s.height; ++y) {
        // Bottom-up images store picture row y at buffer row height - 1 - y. With height 3, row 0
        // is stored last.
        uint8_t* row = d.bits.data() + stride * (s.topDown ? y : s.height - 1 - y);
        for (int x = 0; x < s.width; ++x) {
            COLORREF c = testColor(x, y, s.bitCount);
            switch (s.bitCount) {
            // Indices pack from the high bits. At 1 bit, pixel 0 is bit 7; at 4 bits, even pixels
            // take the high nibble.
            case 1: row[x / 8] |= (uint8_t)(testIndex(x, y, entries) << (7 - x % 8)); break;
            case 4: row[x / 2] |= (uint8_t)(testIndex(x, y, entries) << (x % 2 ? 0 : 4)); break;
            case 8: row[x] = (uint8_t)testIndex(x, y, entries); break;
            case 16: {
                // Five bits per channel: red in bits 10-14, green in 5-9, blue in 0-4, stored low
                // byte first.
                unsigned v = ((GetRValue(c) >> 3) << 10) | ((GetGValue(c) >> 3) << 5) | (GetBValue(c) >> 3);
                row[x * 2] = (uint8_t)v;
                row[x * 2 + 1] = (uint8_t)(v >> 8);
                break;
            }
            case 24:
                row[x * 3] = GetBValue(c);
                row[x * 3 + 1] = GetGValue(c);
                row[x * 3 + 2] = GetRValue(c);
                break;
            // 32 bits: blue, green, red, with the fourth byte left zero from the assign above.
            default:
                row[x * 4] = GetBValue(c);
                row[x * 4 + 1] = GetGValue(c);
                row[x * 4 + 2] = GetRValue(c);
                break;
            }
        }
    }
    return d;
}

// What the picture looks like on a 32-bit surface.
inline COLORREF expectedPixel(const DibSpec& s, int x, int y) {
    // Indexed depths show their table colour. At 16 bits each 5-bit level v widens to (v * 255 +
    // 15) / 31, so 31 gives 255 and 16 gives 132. Deeper images come out as written.
    if (s.bitCount <= 8) return tableColor(testIndex(x, y, s.colorsUsed ? (int)s.colorsUsed : 1 << s.bitCount));
    COLORREF c = testColor(x, y, s.bitCount);
    if (s.bitCount == 16) {
        auto up = [](int v8) { int v = v8 >> 3; return (v * 255 + 15) / 31; };
        return RGB(up(GetRValue(c)), up(GetGValue(c)), up(GetBValue(c)));
    }
    return c;
}

}  // namespace gdi_test
