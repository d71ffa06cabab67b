// Device-dependent bitmaps: 32-bit colour (the display's format) or monochrome.
#include <cstring>
#include "gdi/device_context.h"

using namespace plat;
using namespace plat::gdi;

namespace {

size_t ddbStride(int width, int bitsPixel) { return ((static_cast<size_t>(width) * bitsPixel + 15) / 16) * 2; }

void readDeviceBits(Bitmap& bitmap, const uint8_t* bits, size_t stride, int bitCount) {
    Surface& s = bitmap.surface;
    for (int y = 0; y < s.height; ++y) {
        const uint8_t* row = bits + stride * y;
        uint32_t* out = s.row(y);
        for (int x = 0; x < s.width; ++x) {
            switch (bitCount) {
            case 1: out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 0xFFFFFFu : 0; break;
            case 16: {
                unsigned v = row[x * 2] | (row[x * 2 + 1] << 8);
                unsigned r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
                out[x] = ((r * 255 / 31) << 16) | ((g * 255 / 31) << 8) | (b * 255 / 31);
                break;
            }
            case 24: out[x] = (row[x * 3 + 2] << 16) | (row[x * 3 + 1] << 8) | row[x * 3]; break;
            default: {
                uint32_t v;
                std::memcpy(&v, row + x * 4, 4);
                out[x] = v & 0xFFFFFF;
                break;
            }
            }
        }
    }
}

}  // namespace

HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits) {
    if (width < 0 || height < 0 || planes != 1) return nullptr;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return nullptr;
    if (width == 0 || height == 0) return createBitmapObject(1, 1, 1);
    int depth = bitCount == 1 ? 1 : 32;
    HBITMAP h = createBitmapObject(width, height, depth);
    if (!h || !bits) return h;
    // 4- and 8-bit device bits index a palette this display does not have: such a bitmap starts black.
    if (bitCount == 4 || bitCount == 8) return h;
    readDeviceBits(*findBitmap(h), static_cast<const uint8_t*>(bits), ddbStride(width, bitCount), bitCount);
    return h;
}

HBITMAP WINAPI CreateBitmapIndirect(const BITMAP* pbm) {
    if (!pbm) return nullptr;
    return CreateBitmap(pbm->bmWidth, pbm->bmHeight, pbm->bmPlanes, pbm->bmBitsPixel, pbm->bmBits);
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
    DeviceContext* dc = findDC(hdc);
    if (!dc || cx < 0 || cy < 0) return nullptr;
    if (cx == 0 || cy == 0) return createBitmapObject(1, 1, 1);
    // A memory DC makes bitmaps like the one it holds: monochrome while it has its first bitmap.
    bool mono = dc->isMemory() && dc->state.bitmapObject && dc->state.bitmapObject->bitsPixel == 1;
    return createBitmapObject(cx, cy, mono ? 1 : 32);
}

LONG WINAPI GetBitmapBits(HBITMAP hbit, LONG cb, LPVOID lpvBits) {
    auto bitmap = findBitmap(hbit);
    if (!bitmap || cb < 0) return 0;
    loadDibSection(*bitmap);
    const Surface& s = bitmap->surface;
    int depth = bitmap->bitsPixel == 1 ? 1 : 32;
    size_t stride = ddbStride(s.width, depth);
    size_t total = stride * s.height;
    if (!lpvBits) return static_cast<LONG>(total);
    size_t limit = static_cast<size_t>(cb) < total ? static_cast<size_t>(cb) : total;
    auto* out = static_cast<uint8_t*>(lpvBits);
    std::memset(out, 0, limit);
    for (size_t y = 0; y < static_cast<size_t>(s.height) && y * stride < limit; ++y) {
        const uint32_t* row = s.row(static_cast<int>(y));
        for (int x = 0; x < s.width; ++x) {
            if (depth == 1) {
                size_t at = y * stride + (x >> 3);
                if (at < limit && (row[x] & 0xFFFFFF)) out[at] |= static_cast<uint8_t>(0x80 >> (x & 7));
            } else {
                size_t at = y * stride + x * 4;
                if (at + 4 <= limit) std::memcpy(out + at, &row[x], 4);
            }
        }
    }
    return static_cast<LONG>(limit);
}

LONG WINAPI SetBitmapBits(HBITMAP hbm, DWORD cb, const void* pvBits) {
    auto bitmap = findBitmap(hbm);
    if (!bitmap || !pvBits) return 0;
    Surface& s = bitmap->surface;
    int depth = bitmap->bitsPixel == 1 ? 1 : 32;
    size_t stride = ddbStride(s.width, depth);
    int rows = static_cast<int>(stride ? cb / stride : 0);
    if (rows > s.height) rows = s.height;
    Bitmap partial;
    partial.surface.resize(s.width, rows);
    readDeviceBits(partial, static_cast<const uint8_t*>(pvBits), stride, depth);
    std::memcpy(s.pixels.data(), partial.surface.pixels.data(), partial.surface.pixels.size() * 4);
    storeDibSection(*bitmap);
    return static_cast<LONG>(stride * rows);
}

BOOL WINAPI GetBitmapDimensionEx(HBITMAP hbit, LPSIZE lpsize) {
    auto bitmap = findBitmap(hbit);
    if (!bitmap || !lpsize) return FALSE;
    *lpsize = bitmap->dimension;
    return TRUE;
}
