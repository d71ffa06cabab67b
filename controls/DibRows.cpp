/*
 * Gives the padded byte width of a 24-bit row and reads a bitmap's pixels into such rows.
 */
#include "DibRows.h"

namespace {

struct DibInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
};

}  // namespace

// Rounds up to a multiple of 4: a 5-pixel row of 15 bytes becomes 16, and 12 stays 12.
uint32_t paddedRow(uint32_t bytes) { return (bytes + 3u) & ~3u; }

int readRows24(HDC dc, HBITMAP bitmap, int width, int height, BYTE* rows) {
    DibInfo info = {};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = height;
    info.header.biPlanes = 1;
    info.header.biBitCount = 24;
    info.header.biCompression = BI_RGB;
    return GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), rows, reinterpret_cast<BITMAPINFO*>(&info),
                     DIB_RGB_COLORS);
}
