// Where the parts of a BMP file lie, checked against the file's length before
// anything is read from them.
#pragma once
#include <windows.h>

#include <cstdint>

struct BmpLayout {
    BITMAPINFOHEADER header;  // the 40-byte form, whatever size the file's header has
    uint32_t maskBytes;       // 12 when three bit-field masks follow the header
    uint32_t maskOffset;      // in the data after the 14-byte file header
    uint32_t tableEntries;
    uint32_t tableOffset;
    uint32_t rowBytes;  // padded to a multiple of 4
    uint32_t rows;
    uint32_t pixelOffset;
    bool topDown;
};

// `data` is the file after its 14-byte file header, `pixelOffset` the file
// header's offset of the pixel rows. Returns nullptr and fills `layout`, or the
// reason the file cannot be shown.
const char* describeBmp(const BYTE* data, uint32_t size, uint32_t pixelOffset, BmpLayout* layout);

// Size of the block that holds the 40-byte header, the masks, the colour table
// and the rows, laid out one after the other.
uint32_t bmpBlockSize(const BmpLayout& layout);
// Copies the parts into such a block; the header's size field becomes 40.
void packBmp(const BYTE* data, const BmpLayout& layout, BYTE* block);
