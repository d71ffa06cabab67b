#include "d3d9/formats.h"

#include "d3d9/block_compression.h"

namespace plat::d3d9 {

namespace {

const FormatInfo kFormats[] = {
    {D3DFMT_A8R8G8B8, 4, false, false, true, true},  {D3DFMT_X8R8G8B8, 4, false, false, true, true},
    {D3DFMT_R8G8B8, 3, false, false, true, false},   {D3DFMT_R5G6B5, 2, false, false, true, true},
    {D3DFMT_X1R5G5B5, 2, false, false, true, true},  {D3DFMT_A1R5G5B5, 2, false, false, true, true},
    {D3DFMT_A4R4G4B4, 2, false, false, true, false}, {D3DFMT_X4R4G4B4, 2, false, false, true, false},
    {D3DFMT_R3G3B2, 1, false, false, true, false},   {D3DFMT_A8R3G3B2, 2, false, false, true, false},
    {D3DFMT_A8, 1, false, false, true, false},       {D3DFMT_L8, 1, false, false, true, false},
    {D3DFMT_A8L8, 2, false, false, true, false},     {D3DFMT_A4L4, 1, false, false, true, false},
    {D3DFMT_L16, 2, false, false, true, false},      {D3DFMT_A8B8G8R8, 4, false, false, true, false},
    {D3DFMT_X8B8G8R8, 4, false, false, true, false}, {D3DFMT_A2R10G10B10, 4, false, false, true, false},
    {D3DFMT_A2B10G10R10, 4, false, false, true, false},
    {D3DFMT_DXT1, 8, true, false, true, false},      {D3DFMT_DXT2, 16, true, false, true, false},
    {D3DFMT_DXT3, 16, true, false, true, false},     {D3DFMT_DXT4, 16, true, false, true, false},
    {D3DFMT_DXT5, 16, true, false, true, false},
    {D3DFMT_D16, 2, false, true, false, false},      {D3DFMT_D24X8, 4, false, true, false, false},
    {D3DFMT_D24S8, 4, false, true, false, false},    {D3DFMT_D32, 4, false, true, false, false},
};

uint32_t expand5(uint32_t v) { return (v << 3) | (v >> 2); }
uint32_t expand6(uint32_t v) { return (v << 2) | (v >> 4); }
uint32_t expand4(uint32_t v) { return v * 17; }
uint32_t expand3(uint32_t v) { return (v << 5) | (v << 2) | (v >> 1); }
uint32_t expand2(uint32_t v) { return v * 85; }
uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

uint32_t read16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t read32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

uint32_t decodePixel(D3DFORMAT format, const uint8_t* p) {
    switch (format) {
    case D3DFMT_A8R8G8B8: return read32(p);
    case D3DFMT_X8R8G8B8: return read32(p) | 0xFF000000u;
    case D3DFMT_R8G8B8: return argb(255, p[2], p[1], p[0]);
    case D3DFMT_R5G6B5: {
        uint32_t v = read16(p);
        return argb(255, expand5(v >> 11), expand6((v >> 5) & 63), expand5(v & 31));
    }
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: {
        uint32_t v = read16(p);
        uint32_t a = format == D3DFMT_X1R5G5B5 || (v & 0x8000) ? 255 : 0;
        return argb(a, expand5((v >> 10) & 31), expand5((v >> 5) & 31), expand5(v & 31));
    }
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4: {
        uint32_t v = read16(p);
        uint32_t a = format == D3DFMT_X4R4G4B4 ? 255 : expand4(v >> 12);
        return argb(a, expand4((v >> 8) & 15), expand4((v >> 4) & 15), expand4(v & 15));
    }
    case D3DFMT_R3G3B2: return argb(255, expand3(p[0] >> 5), expand3((p[0] >> 2) & 7), expand2(p[0] & 3));
    case D3DFMT_A8R3G3B2: return argb(p[1], expand3(p[0] >> 5), expand3((p[0] >> 2) & 7), expand2(p[0] & 3));
    case D3DFMT_A8: return argb(p[0], 0, 0, 0);
    case D3DFMT_L8: return argb(255, p[0], p[0], p[0]);
    case D3DFMT_A8L8: return argb(p[1], p[0], p[0], p[0]);
    case D3DFMT_A4L4: {
        uint32_t l = expand4(p[0] & 15);
        return argb(expand4(p[0] >> 4), l, l, l);
    }
    case D3DFMT_L16: return argb(255, p[1], p[1], p[1]);
    case D3DFMT_A8B8G8R8: return argb(p[3], p[0], p[1], p[2]);
    case D3DFMT_X8B8G8R8: return argb(255, p[0], p[1], p[2]);
    case D3DFMT_A2R10G10B10: {
        uint32_t v = read32(p);
        return argb(expand2(v >> 30), (v >> 22) & 255, (v >> 12) & 255, (v >> 2) & 255);
    }
    case D3DFMT_A2B10G10R10: {
        uint32_t v = read32(p);
        return argb(expand2(v >> 30), (v >> 2) & 255, (v >> 12) & 255, (v >> 22) & 255);
    }
    default: return 0;
    }
}

void write16(uint8_t* p, uint32_t v) {
    p[0] = v & 255;
    p[1] = (v >> 8) & 255;
}

bool encodePixel(D3DFORMAT format, uint32_t c, uint8_t* p) {
    uint32_t a = c >> 24, r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        if (format == D3DFMT_X8R8G8B8) c |= 0xFF000000u;
        p[0] = b, p[1] = g, p[2] = r, p[3] = format == D3DFMT_X8R8G8B8 ? 255 : a;
        return true;
    case D3DFMT_R8G8B8: p[0] = b, p[1] = g, p[2] = r; return true;
    case D3DFMT_R5G6B5: write16(p, ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)); return true;
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: {
        uint32_t top = format == D3DFMT_X1R5G5B5 || a >= 128 ? 0x8000 : 0;
        write16(p, top | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
        return true;
    }
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4: {
        uint32_t top = format == D3DFMT_X4R4G4B4 ? 15 : a >> 4;
        write16(p, (top << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4));
        return true;
    }
    case D3DFMT_A8: p[0] = a; return true;
    case D3DFMT_L8: p[0] = (r * 77 + g * 150 + b * 29) >> 8; return true;
    case D3DFMT_A8B8G8R8:
    case D3DFMT_X8B8G8R8: p[0] = r, p[1] = g, p[2] = b, p[3] = format == D3DFMT_X8B8G8R8 ? 255 : a; return true;
    default: return false;
    }
}

}  // namespace

const FormatInfo* findFormat(D3DFORMAT format) {
    for (const FormatInfo& info : kFormats)
        if (info.format == format) return &info;
    return nullptr;
}

UINT formatPitch(const FormatInfo& info, UINT width) {
    return info.compressed ? ((width + 3) / 4) * info.bytesPerUnit : width * info.bytesPerUnit;
}

UINT formatRows(const FormatInfo& info, UINT height) { return info.compressed ? (height + 3) / 4 : height; }

size_t formatImageSize(const FormatInfo& info, UINT width, UINT height) {
    return static_cast<size_t>(formatPitch(info, width)) * formatRows(info, height);
}

void decodeImage(const FormatInfo& info, const uint8_t* src, UINT pitch, UINT width, UINT height, uint32_t* out) {
    if (info.compressed) {
        decodeBlockCompressed(info.format, src, pitch, width, height, out);
        return;
    }
    for (UINT y = 0; y < height; ++y) {
        const uint8_t* row = src + static_cast<size_t>(y) * pitch;
        for (UINT x = 0; x < width; ++x) out[static_cast<size_t>(y) * width + x] = decodePixel(info.format, row + x * info.bytesPerUnit);
    }
}

bool encodeImage(const FormatInfo& info, const uint32_t* argbPixels, UINT width, UINT height, uint8_t* dst, UINT pitch) {
    if (info.compressed || info.depthStencil) return false;
    for (UINT y = 0; y < height; ++y) {
        uint8_t* row = dst + static_cast<size_t>(y) * pitch;
        for (UINT x = 0; x < width; ++x)
            if (!encodePixel(info.format, argbPixels[static_cast<size_t>(y) * width + x], row + x * info.bytesPerUnit))
                return false;
    }
    return true;
}

}  // namespace plat::d3d9
