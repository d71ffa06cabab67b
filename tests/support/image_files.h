// BMP and PGM files built byte by byte, so a test states exactly what a file holds.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace imagefiles {

using Bytes = std::vector<uint8_t>;

// Colours as 0xRRGGBB, rows listed top row first.
using Picture = std::vector<std::vector<uint32_t>>;

struct BmpOptions {
    int bitCount = 24;
    int headerSize = 40;
    bool topDown = false;
    bool bitFields = false;  // 16 bits: 5-6-5 masks; 32 bits: 8-8-8 masks
    uint32_t coloursUsed = 0;  // for 1, 4 and 8 bits: table entries (0 = all)
};

// The picture stored in a BMP; at up to 8 bits each colour must be in `palette`.
Bytes makeBmp(const Picture& picture, const BmpOptions& options, const std::vector<uint32_t>& palette = {});
// An RLE8 (or RLE4) BMP of a picture whose colours are all in `palette`, with
// palette[0] black: runs, absolute runs, deltas over black and end-of-line codes
// where the rest of a row is black.
Bytes makeRleBmp(const Picture& picture, const std::vector<uint32_t>& palette, bool four);
// A binary grey-level file.
Bytes makePgm(int width, int height, const std::vector<uint8_t>& pixels, int maxValue = 255);

void putU16(Bytes& bytes, size_t offset, uint16_t value);
void putU32(Bytes& bytes, size_t offset, uint32_t value);

// The pixels of a bitmap as 0xRRGGBB, top row first; empty without a bitmap.
Picture bitmapPixels(HBITMAP bitmap);

// Writes the bytes to a file in the working folder and returns its name.
std::string writeFile(const std::string& name, const Bytes& bytes);

}  // namespace imagefiles
