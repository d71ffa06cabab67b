// Device-independent bitmaps as callers pass them: a header that is checked field by
// field, a colour table, and rows that are read and written only within their bounds.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "core/surface.h"
#include "wingdi.h"

namespace plat::gdi {

struct DeviceContext;

// One channel of a BI_BITFIELDS (or default 16/32-bit) layout.
struct ChannelMask {
    uint32_t mask = 0;
    int shift = 0;  // position of the lowest bit
    int bits = 0;   // width of the field
};

struct DibLayout {
    DWORD headerSize = 0;
    int width = 0;
    int height = 0;  // rows, always positive
    bool topDown = false;
    int bitCount = 0;
    DWORD compression = BI_RGB;
    DWORD sizeImage = 0;
    ChannelMask red, green, blue;
    std::vector<RGBQUAD> colors;  // resolved colour table (up to 2^bitCount entries)
    size_t stride = 0;            // bytes per uncompressed row, DWORD aligned
    bool isRle() const { return compression == BI_RLE8 || compression == BI_RLE4; }
    size_t uncompressedBytes() const { return stride * static_cast<size_t>(height); }
};

// Checks a BITMAPINFO (12-, 40-, 52-, 56-, 108- or 124-byte header) and resolves its colour
// table; DIB_PAL_COLORS tables are resolved through the DC's palette (dc may be null).
// Fails for sizes, depths, compressions and colour counts the format does not allow.
bool parseDibHeader(const BITMAPINFO* info, UINT usage, const DeviceContext* dc, DibLayout* out);
// Only the header fields (width, height, depth), for CreateDIBitmap's first header.
bool parseDibSize(const BITMAPINFOHEADER* header, int* width, int* height);

// Pixels of `rowCount` stored rows starting at stored row `firstRow` (stored rows run in the
// buffer's order: bottom-up DIBs store the bottom row first). `bits` holds those rows only,
// `bitsSize` bytes of them (SIZE_MAX when the caller's buffer size is unknown).
// Writes into `image` (top-down, width x height of the layout); `written` (same size) is set
// to 1 for every pixel the bits define. Returns false for a stream that runs past its end.
bool decodeDib(const DibLayout& layout, const void* bits, size_t bitsSize, int firstRow, int rowCount,
               Surface& image, std::vector<uint8_t>& written);

// Colour table a DIB of <= 8 bits gets when written from 32-bit pixels: the bitmap's own
// table when it has one of that size, otherwise the platform's default table for the depth.
std::vector<RGBQUAD> defaultColorTable(int bitCount);
// Encodes `image` rows into the layout's format (uncompressed only): stored rows
// firstRow .. firstRow + rowCount - 1.
void encodeDib(const DibLayout& layout, const Surface& image, int firstRow, int rowCount, void* bits);

ChannelMask channelMask(uint32_t mask);
// 5-5-5 for 16 bits and 8-8-8 for 32 bits: the layouts without BI_BITFIELDS.
void setDefaultMasks(DibLayout& layout);

}  // namespace plat::gdi
