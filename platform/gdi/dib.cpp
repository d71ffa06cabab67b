// Device-independent bitmaps: CreateDIBitmap, CreateDIBSection, GetDIBits, SetDIBits,
// SetDIBitsToDevice and StretchDIBits.
#include <cstring>
#include "gdi/blit.h"
#include "gdi/color.h"

using namespace plat;
using namespace plat::gdi;

namespace {

// A DIB decoded in full: its pixels top-down and which of them the bits define.
struct DecodedDib {
    DibLayout layout;
    Surface image;
    std::vector<uint8_t> defined;
};

bool decodeWhole(const BITMAPINFO* info, UINT usage, const DeviceContext* dc, const void* bits, int firstRow,
                 int rowCount, DecodedDib* out) {
    if (!parseDibHeader(info, usage, dc, &out->layout)) return false;
    return decodeDib(out->layout, bits, SIZE_MAX, firstRow, rowCount, out->image, out->defined);
}

// Copies the defined pixels of a decoded DIB into a bitmap, bottom rows aligned for bottom-up DIBs.
void copyIntoBitmap(const DecodedDib& dib, Bitmap& bitmap) {
    Surface& s = bitmap.surface;
    int offset = dib.layout.topDown ? 0 : s.height - dib.layout.height;
    bool mono = bitmap.bitsPixel == 1;
    for (int y = 0; y < dib.layout.height; ++y) {
        int row = y + offset;
        if (row < 0 || row >= s.height) continue;
        const uint32_t* in = dib.image.row(y);
        const uint8_t* def = dib.defined.data() + static_cast<size_t>(y) * dib.layout.width;
        uint32_t* out = s.row(row);
        int width = dib.layout.width < s.width ? dib.layout.width : s.width;
        for (int x = 0; x < width; ++x) {
            if (!def[x]) continue;
            uint32_t p = in[x];
            if (mono) {
                unsigned sum = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
                p = sum >= 384 ? kPixelMask : 0;
            }
            out[x] = p;
        }
    }
    if (dib.layout.bitCount <= 8) bitmap.colorTable = dib.layout.colors;
}

bool monoCompatible(HDC hdc) {
    DeviceContext* dc = findDC(hdc);
    return dc && dc->isMemory() && dc->state.bitmapObject && dc->state.bitmapObject->bitsPixel == 1;
}

// The layout GetDIBits writes: the caller's header with its own width and the bitmap's rows.
bool outputLayout(LPBITMAPINFO info, const Bitmap& bitmap, DibLayout* out) {
    DibLayout l;
    l.headerSize = info->bmiHeader.biSize;
    bool core = l.headerSize == sizeof(BITMAPCOREHEADER);
    if (!core && l.headerSize != 40 && l.headerSize != 52 && l.headerSize != 56 &&
        l.headerSize != sizeof(BITMAPV4HEADER) && l.headerSize != sizeof(BITMAPV5HEADER))
        return false;
    long long width = core ? reinterpret_cast<BITMAPCOREHEADER*>(info)->bcWidth : info->bmiHeader.biWidth;
    long long height = core ? reinterpret_cast<BITMAPCOREHEADER*>(info)->bcHeight : info->bmiHeader.biHeight;
    l.bitCount = core ? reinterpret_cast<BITMAPCOREHEADER*>(info)->bcBitCount : info->bmiHeader.biBitCount;
    l.compression = core ? BI_RGB : info->bmiHeader.biCompression;
    if (l.bitCount != 1 && l.bitCount != 4 && l.bitCount != 8 && l.bitCount != 16 && l.bitCount != 24 &&
        l.bitCount != 32)
        return false;
    if (l.compression != BI_RGB && !(l.compression == BI_BITFIELDS && (l.bitCount == 16 || l.bitCount == 32)))
        return false;
    l.topDown = height < 0;
    if (width <= 0 || width > 0x10000 || height == 0) return false;
    l.width = static_cast<int>(width);
    l.height = bitmap.surface.height;
    l.stride = ((static_cast<size_t>(l.width) * l.bitCount + 31) / 32) * 4;
    setDefaultMasks(l);
    if (l.bitCount <= 8) {
        size_t full = size_t(1) << l.bitCount;
        if (bitmap.dib && bitmap.dib->layout.bitCount == l.bitCount) l.colors = bitmap.dib->layout.colors;
        else if (bitmap.colorTable.size() == full || (!bitmap.colorTable.empty() && bitmap.colorTable.size() < full))
            l.colors = bitmap.colorTable;
        else l.colors = defaultColorTable(l.bitCount);
        // Only the header's first six fields are read: the table is always the full one.
        l.colors.resize(full);
    }
    *out = std::move(l);
    return true;
}

void writeHeader(LPBITMAPINFO info, const DibLayout& l, UINT usage) {
    auto* base = reinterpret_cast<uint8_t*>(info);
    if (l.headerSize == sizeof(BITMAPCOREHEADER)) {
        if (l.bitCount <= 8) {
            for (size_t i = 0; i < l.colors.size(); ++i) {
                uint8_t* e = base + 12 + i * 3;
                e[0] = l.colors[i].rgbBlue;
                e[1] = l.colors[i].rgbGreen;
                e[2] = l.colors[i].rgbRed;
            }
        }
        return;
    }
    BITMAPINFOHEADER& h = info->bmiHeader;
    h.biSizeImage = static_cast<DWORD>(l.stride * l.height);
    h.biPlanes = 1;
    if (l.bitCount <= 8) {
        h.biClrUsed = 0;
        uint8_t* table = base + l.headerSize;
        for (size_t i = 0; i < l.colors.size(); ++i) {
            if (usage == DIB_PAL_COLORS) {
                WORD index = static_cast<WORD>(i);
                std::memcpy(table + i * 2, &index, 2);
            } else {
                std::memcpy(table + i * 4, &l.colors[i], 4);
            }
        }
    } else if (l.compression == BI_BITFIELDS) {
        DWORD masks[3] = {l.red.mask, l.green.mask, l.blue.mask};
        std::memcpy(base + sizeof(BITMAPINFOHEADER), masks, sizeof masks);
    }
}

}  // namespace

HBITMAP WINAPI CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* pbmih, DWORD flInit, const void* pjBits,
                              const BITMAPINFO* pbmi, UINT iUsage) {
    int width, height;
    if (!parseDibSize(pbmih, &width, &height)) return nullptr;
    HBITMAP h = createBitmapObject(width, height, monoCompatible(hdc) ? 1 : 32);
    if (!h || !(flInit & CBM_INIT)) return h;
    DecodedDib dib;
    if (!pjBits || !decodeWhole(pbmi, iUsage, findDC(hdc), pjBits, 0, 0x7FFFFFFF, &dib)) {
        DeleteObject(h);
        return nullptr;
    }
    copyIntoBitmap(dib, *findBitmap(h));
    return h;
}

HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection,
                                DWORD) {
    if (ppvBits) *ppvBits = nullptr;
    DibLayout layout;
    if (hSection || !parseDibHeader(pbmi, usage, findDC(hdc), &layout) || layout.isRle()) return nullptr;
    HBITMAP h = createBitmapObject(layout.width, layout.height, layout.bitCount);
    if (!h) return nullptr;
    auto bitmap = findBitmap(h);
    auto dib = std::make_unique<DibSection>();
    dib->header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER),
                                   layout.width,
                                   layout.topDown ? -layout.height : layout.height,
                                   1,
                                   static_cast<WORD>(layout.bitCount),
                                   layout.compression,
                                   static_cast<DWORD>(layout.uncompressedBytes()),
                                   0,
                                   0,
                                   static_cast<DWORD>(layout.bitCount <= 8 ? layout.colors.size() : 0),
                                   0};
    dib->masks[0] = layout.red.mask;
    dib->masks[1] = layout.green.mask;
    dib->masks[2] = layout.blue.mask;
    // A top-down 32-bit DIB has the surface's own layout: its memory is the surface.
    bool shared = layout.bitCount == 32 && layout.topDown && layout.red.mask == 0xFF0000 &&
                  layout.green.mask == 0xFF00 && layout.blue.mask == 0xFF;
    if (!shared) dib->bits.assign(layout.uncompressedBytes(), 0);
    dib->layout = std::move(layout);
    if (dib->layout.bitCount <= 8) bitmap->colorTable = dib->layout.colors;
    bitmap->dib = std::move(dib);
    loadDibSection(*bitmap);
    if (ppvBits)
        *ppvBits = bitmap->dib->bits.empty() ? static_cast<void*>(bitmap->surface.pixels.data())
                                             : static_cast<void*>(bitmap->dib->bits.data());
    return h;
}

int WINAPI GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, LPBITMAPINFO lpbmi,
                     UINT usage) {
    auto bitmap = findBitmap(hbm);
    if (!bitmap || !lpbmi || (hdc && !findDC(hdc))) return 0;
    if (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS) return 0;
    loadDibSection(*bitmap);
    BITMAPINFOHEADER& h = lpbmi->bmiHeader;
    if (h.biSize != sizeof(BITMAPCOREHEADER) && h.biSize >= sizeof(BITMAPINFOHEADER) && h.biBitCount == 0) {
        // Asked only for the format.
        if (lpvBits) return 0;
        const Surface& s = bitmap->surface;
        h.biWidth = s.width;
        h.biHeight = s.height;
        h.biPlanes = 1;
        h.biBitCount = static_cast<WORD>(bitmap->bitsPixel);
        h.biCompression = BI_RGB;
        h.biSizeImage = static_cast<DWORD>(((static_cast<size_t>(s.width) * bitmap->bitsPixel + 31) / 32) * 4 * s.height);
        h.biClrUsed = 0;
        h.biClrImportant = 0;
        return s.height ? s.height : 1;
    }
    DibLayout layout;
    if (!outputLayout(lpbmi, *bitmap, &layout)) return 0;
    writeHeader(lpbmi, layout, usage);
    if (!lpvBits) return layout.height ? layout.height : 1;
    if (start >= static_cast<UINT>(layout.height)) return 0;
    UINT lines = cLines < static_cast<UINT>(layout.height) - start ? cLines : static_cast<UINT>(layout.height) - start;
    encodeDib(layout, bitmap->surface, static_cast<int>(start), static_cast<int>(lines), lpvBits);
    return static_cast<int>(lines);
}

int WINAPI SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, const void* lpBits, const BITMAPINFO* lpbmi,
                     UINT ColorUse) {
    auto bitmap = findBitmap(hbm);
    if (!bitmap || !lpBits || start > 0x7FFFFFFF || cLines > 0x7FFFFFFF) return 0;
    DecodedDib dib;
    if (!decodeWhole(lpbmi, ColorUse, findDC(hdc), lpBits, static_cast<int>(start), static_cast<int>(cLines), &dib))
        return 0;
    loadDibSection(*bitmap);
    copyIntoBitmap(dib, *bitmap);
    storeDibSection(*bitmap);
    if (dib.layout.isRle()) return dib.layout.height;
    long long lines = (long long)dib.layout.height - start;
    return static_cast<int>(lines < cLines ? (lines < 0 ? 0 : lines) : cLines);
}

namespace {

// The source rectangle's top row in the decoded (top-down) image: bottom-up DIBs
// measure y from their lower-left corner.
int sourceTop(const DibLayout& l, int ySrc, int height) { return l.topDown ? ySrc : l.height - ySrc - height; }

BlitSource sourceOfDib(const DecodedDib& dib) {
    BlitSource src;
    src.surface = &dib.image;
    src.readable = RECT{0, 0, dib.layout.width, dib.layout.height};
    src.defined = &dib.defined;
    return src;
}

}  // namespace

int WINAPI SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT StartScan,
                             UINT cLines, const void* lpvBits, const BITMAPINFO* lpbmi, UINT ColorUse) {
    if (!lpvBits || w > 0x7FFFFFFF || h > 0x7FFFFFFF || StartScan > 0x7FFFFFFF || cLines > 0x7FFFFFFF) return 0;
    DrawScope scope(hdc);
    if (!scope) return 0;
    DeviceContext& dc = scope.dc();
    DecodedDib dib;
    if (!decodeWhole(lpbmi, ColorUse, &dc, lpvBits, static_cast<int>(StartScan), static_cast<int>(cLines), &dib))
        return 0;
    POINT d = dc.toDevice(xDest, yDest);
    int width = static_cast<int>(w), height = static_cast<int>(h);
    stretchBlit(dc, d.x, d.y, width, height, sourceOfDib(dib), xSrc, sourceTop(dib.layout, ySrc, height), width,
                height, SRCCOPY);
    if (dib.layout.isRle()) return dib.layout.height;
    long long lines = (long long)dib.layout.height - StartScan;
    return static_cast<int>(lines < cLines ? (lines < 0 ? 0 : lines) : cLines);
}

int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc,
                         int SrcWidth, int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi, UINT iUsage,
                         DWORD rop) {
    DrawScope scope(hdc);
    if (!scope) return 0;
    DeviceContext& dc = scope.dc();
    DecodedDib dib;
    if (!lpBits || !decodeWhole(lpbmi, iUsage, &dc, lpBits, 0, 0x7FFFFFFF, &dib)) return 0;
    POINT d0 = dc.toDevice(xDest, yDest), d1 = dc.toDevice(xDest + DestWidth, yDest + DestHeight);
    int top = sourceTop(dib.layout, ySrc, SrcHeight);
    stretchBlit(dc, d0.x, d0.y, d1.x - d0.x, d1.y - d0.y, sourceOfDib(dib), xSrc, top, SrcWidth, SrcHeight, rop);
    return dib.layout.height;
}
