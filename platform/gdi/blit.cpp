// BitBlt and StretchBlt with the ternary raster operations, clipped on both sides.
#include "gdi/blit.h"
#include <algorithm>
#include <cstring>
#include "gdi/color.h"

namespace plat::gdi {

namespace {

bool monoTarget(const DeviceContext& dc) {
    return dc.isMemory() && dc.state.bitmapObject && dc.state.bitmapObject->bitsPixel == 1;
}

// Source columns (or rows) feeding each destination column: [first, last).
void buildMap(int destCount, int srcStart, int srcCount, bool mirror, std::vector<int>& first, std::vector<int>& last) {
    first.resize(destCount);
    last.resize(destCount);
    for (int i = 0; i < destCount; ++i) {
        long long a = (long long)i * srcCount / destCount;
        long long b = (long long)(i + 1) * srcCount / destCount;
        if (b <= a) b = a + 1;
        if (mirror) {
            long long na = srcCount - b, nb = srcCount - a;
            a = na;
            b = nb;
        }
        first[i] = static_cast<int>(srcStart + a);
        last[i] = static_cast<int>(srcStart + b);
    }
}

}  // namespace

void stretchBlit(DeviceContext& dst, int dx, int dy, int dw, int dh, const BlitSource& src, int sx, int sy, int sw,
                 int sh, DWORD rop) {
    if (dw == 0 || dh == 0) return;
    unsigned code = rop3Code(rop);
    bool usesSource = rop3UsesSource(code);
    if (usesSource && (sw == 0 || sh == 0 || !src.surface)) return;
    Paint pattern = rop3UsesPattern(code) ? brushPaint(dst, dst.state.brushObject.get()) : solidPaint(0);
    if (rop3UsesPattern(code) && pattern.kind == Paint::None) pattern = solidPaint(0);
    if (!usesSource) {
        RECT r = normalizedRect(dx, dy, dx + dw, dy + dh);
        fillSurfaceRect(dst, toSurface(dst, r), pattern, rop2FromRop3(code));
        return;
    }
    bool mirrorX = (dw < 0) != (sw < 0), mirrorY = (dh < 0) != (sh < 0);
    // A negative extent runs back from its start point, which stays inside.
    auto start = [](int p, int n) { return n < 0 ? p + n + 1 : p; };
    int destLeft = start(dx, dw) + dst.origin.x, destTop = start(dy, dh) + dst.origin.y;
    int destWidth = std::abs(dw), destHeight = std::abs(dh);
    int srcLeft = start(sx, sw), srcTop = start(sy, sh);
    int srcWidth = std::abs(sw), srcHeight = std::abs(sh);
    RECT destRect{destLeft, destTop, destLeft + destWidth, destTop + destHeight};
    if (rectEmpty(intersectRects(destRect, dst.clipBounds))) return;

    const Surface& s = *src.surface;
    const bool toMono = monoTarget(dst) && !src.monochrome;
    const uint32_t textPixel = toPixel(dst.state.textColor), backPixel = toPixel(dst.state.bkColor);
    const int mode = dst.state.stretchMode;
    const bool shrinking = srcWidth > destWidth || srcHeight > destHeight;
    const bool sameSurface = &s == dst.surface;

    // Scrolling within one surface reads from a copy of the source pixels.
    Surface copy;
    const Surface* from = &s;
    if (sameSurface) {
        copy = s;
        from = &copy;
    }

    // Plain copy of equal size: whole rows at a time.
    if (!mirrorX && !mirrorY && destWidth == srcWidth && destHeight == srcHeight && code == 0xCC && !toMono &&
        !src.monochrome && !src.defined) {
        int offX = srcLeft - destLeft, offY = srcTop - destTop;
        RECT readable{src.readable.left - offX, src.readable.top - offY, src.readable.right - offX,
                      src.readable.bottom - offY};
        RECT area = intersectRects(destRect, readable);
        for (const RECT& c : dst.clip) {
            RECT i = intersectRects(area, c);
            if (rectEmpty(i)) continue;
            for (int y = i.top; y < i.bottom; ++y)
                std::memcpy(dst.surface->row(y) + i.left, from->row(y + offY) + i.left + offX,
                            static_cast<size_t>(i.right - i.left) * 4);
        }
        return;
    }

    std::vector<int> colFirst, colLast, rowFirst, rowLast;
    buildMap(destWidth, srcLeft, srcWidth, mirrorX, colFirst, colLast);
    buildMap(destHeight, srcTop, srcHeight, mirrorY, rowFirst, rowLast);
    const RECT& readable = src.readable;
    auto readableAt = [&](int x, int y) {
        if (x < readable.left || x >= readable.right || y < readable.top || y >= readable.bottom) return false;
        return !src.defined || (*src.defined)[static_cast<size_t>(y) * s.width + x] != 0;
    };
    auto sourceColor = [&](uint32_t p) {
        p &= kPixelMask;
        if (src.monochrome) return p ? backPixel : textPixel;
        if (toMono) return p == src.background ? kPixelMask : 0u;
        return p;
    };

    for (const RECT& c : dst.clip) {
        RECT i = intersectRects(destRect, c);
        if (rectEmpty(i)) continue;
        for (int y = i.top; y < i.bottom; ++y) {
            int ry = y - destTop;
            uint32_t* out = dst.surface->row(y);
            for (int x = i.left; x < i.right; ++x) {
                int rx = x - destLeft;
                uint32_t value;
                if (!shrinking || mode == COLORONCOLOR) {
                    int px = mirrorX ? colLast[rx] - 1 : colFirst[rx];
                    int py = mirrorY ? rowLast[ry] - 1 : rowFirst[ry];
                    if (!readableAt(px, py)) continue;
                    value = sourceColor(from->row(py)[px]);
                } else {
                    // Shrinking: the pixels that fall together are ANDed, ORed or averaged.
                    uint32_t acc = mode == WHITEONBLACK ? 0u : kPixelMask;
                    unsigned sumR = 0, sumG = 0, sumB = 0, n = 0;
                    for (int py = rowFirst[ry]; py < rowLast[ry]; ++py)
                        for (int px = colFirst[rx]; px < colLast[rx]; ++px) {
                            if (!readableAt(px, py)) continue;
                            uint32_t p = sourceColor(from->row(py)[px]);
                            if (mode == WHITEONBLACK) acc |= p;
                            else acc &= p;
                            sumR += (p >> 16) & 0xFF;
                            sumG += (p >> 8) & 0xFF;
                            sumB += p & 0xFF;
                            ++n;
                        }
                    if (!n) continue;
                    value = mode == HALFTONE ? (((sumR / n) << 16) | ((sumG / n) << 8) | (sumB / n)) : acc;
                }
                uint32_t pat = 0;
                if (pattern.kind != Paint::None && !pattern.at(x, y, &pat)) pat = 0;
                out[x] = applyRop3(code, pat, value, out[x] & kPixelMask);
            }
        }
    }
}

BlitSource sourceOf(DeviceContext& dc) {
    BlitSource src;
    src.surface = dc.surface;
    if (!dc.surface) return src;
    RECT all{0, 0, dc.surface->width, dc.surface->height};
    src.readable = dc.isMemory() ? all : intersectRects(all, boundsOf(dc.target.visible));
    src.monochrome = dc.isMemory() && dc.state.bitmapObject && dc.state.bitmapObject->bitsPixel == 1;
    src.background = toPixel(dc.state.bkColor);
    return src;
}

}  // namespace plat::gdi

using namespace plat;
using namespace plat::gdi;

BOOL WINAPI StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
                       int wSrc, int hSrc, DWORD rop) {
    unsigned code = rop3Code(rop);
    DrawScope target(hdcDest);
    if (!target) return FALSE;
    DeviceContext& dst = target.dc();
    POINT d0 = dst.toDevice(xDest, yDest), d1 = dst.toDevice(xDest + wDest, yDest + hDest);
    if (!rop3UsesSource(code)) {
        stretchBlit(dst, d0.x, d0.y, d1.x - d0.x, d1.y - d0.y, BlitSource{}, 0, 0, 0, 0, rop);
        return TRUE;
    }
    if (hdcSrc == hdcDest) {
        BlitSource src = sourceOf(dst);
        POINT s0 = dst.toDevice(xSrc, ySrc), s1 = dst.toDevice(xSrc + wSrc, ySrc + hSrc);
        stretchBlit(dst, d0.x, d0.y, d1.x - d0.x, d1.y - d0.y, src, s0.x + dst.origin.x, s0.y + dst.origin.y,
                    s1.x - s0.x, s1.y - s0.y, rop);
        return TRUE;
    }
    DrawScope source(hdcSrc);
    if (!source) return FALSE;
    DeviceContext& sdc = source.dc();
    BlitSource src = sourceOf(sdc);
    POINT s0 = sdc.toDevice(xSrc, ySrc), s1 = sdc.toDevice(xSrc + wSrc, ySrc + hSrc);
    stretchBlit(dst, d0.x, d0.y, d1.x - d0.x, d1.y - d0.y, src, s0.x + sdc.origin.x, s0.y + sdc.origin.y,
                s1.x - s0.x, s1.y - s0.y, rop);
    return TRUE;
}

BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
    return StretchBlt(hdc, x, y, cx, cy, hdcSrc, x1, y1, cx, cy, rop);
}
