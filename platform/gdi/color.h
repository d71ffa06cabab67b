// Colour conversions and the raster operations that combine pen, source and destination.
#pragma once
#include <cstdint>
#include "windef.h"

namespace plat::gdi {

// COLORREF is 0x00BBGGRR; surface pixels are 0x00RRGGBB.
inline uint32_t toPixel(COLORREF c) { return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu); }
inline COLORREF toColorRef(uint32_t p) { return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu); }

constexpr uint32_t kPixelMask = 0x00FFFFFFu;

// A mix mode (R2_*) is a truth table over pen bit P and destination bit D:
// bit (P*2 + D) of (mode - 1) is the result.
inline uint32_t applyRop2(int mode, uint32_t pen, uint32_t dst) {
    switch (mode) {
    case 13: return pen;                          // R2_COPYPEN
    case 7: return pen ^ dst;                     // R2_XORPEN
    case 6: return ~dst & kPixelMask;             // R2_NOT
    case 10: return ~(pen ^ dst) & kPixelMask;    // R2_NOTXORPEN
    case 11: return dst;                          // R2_NOP
    default: break;
    }
    unsigned table = static_cast<unsigned>(mode - 1) & 0xF;
    uint32_t r = 0;
    if (table & 8) r |= pen & dst;
    if (table & 4) r |= pen & ~dst;
    if (table & 2) r |= ~pen & dst;
    if (table & 1) r |= ~pen & ~dst;
    return r & kPixelMask;
}

// A mix mode written over a destination pixel: the mix works on the colour, and the
// byte above it that 32-bpp pixels leave unused stays as it was.
inline uint32_t mixIntoPixel(int mode, uint32_t pen, uint32_t dst) {
    return (dst & ~kPixelMask) | applyRop2(mode, pen, dst & kPixelMask);
}

// A ternary raster operation's code (bits 16..23 of the ROP) is a truth table over
// pattern P, source S and destination D: bit (P*4 + S*2 + D) is the result.
inline uint32_t applyRop3(unsigned code, uint32_t pat, uint32_t src, uint32_t dst) {
    switch (code) {
    case 0xCC: return src;
    case 0xF0: return pat;
    case 0xAA: return dst;
    case 0x00: return 0;
    case 0xFF: return kPixelMask;
    case 0xEE: return src | dst;
    case 0x88: return src & dst;
    case 0x66: return src ^ dst;
    case 0x33: return ~src & kPixelMask;
    case 0x55: return ~dst & kPixelMask;
    case 0x5A: return pat ^ dst;
    default: break;
    }
    uint32_t r = 0;
    for (unsigned bit = 0; bit < 8; ++bit) {
        if (!(code & (1u << bit))) continue;
        uint32_t term = ((bit & 4) ? pat : ~pat) & ((bit & 2) ? src : ~src) & ((bit & 1) ? dst : ~dst);
        r |= term;
    }
    return r & kPixelMask;
}

inline unsigned rop3Code(DWORD rop) { return (rop >> 16) & 0xFF; }
inline bool rop3UsesSource(unsigned code) { return ((code >> 2) & 0x33) != (code & 0x33); }
inline bool rop3UsesPattern(unsigned code) { return ((code >> 4) & 0x0F) != (code & 0x0F); }

}  // namespace plat::gdi
