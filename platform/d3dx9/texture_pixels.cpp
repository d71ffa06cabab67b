#include "texture_pixels.h"

#include <algorithm>
#include <cstring>

namespace texture {
namespace {

uint32_t bits(uint8_t v, int n) { return (uint32_t(v) * ((1u << n) - 1) + 127) / 255; }
uint8_t luminance(const uint8_t* p) { return uint8_t((p[0] * 77 + p[1] * 150 + p[2] * 29 + 128) >> 8); }

}  // namespace

uint32_t bytesPerPixel(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_A8R8G8B8: case D3DFMT_X8R8G8B8: case D3DFMT_A8B8G8R8: case D3DFMT_X8B8G8R8: return 4;
    case D3DFMT_R8G8B8: return 3;
    case D3DFMT_R5G6B5: case D3DFMT_X1R5G5B5: case D3DFMT_A1R5G5B5: case D3DFMT_A4R4G4B4: case D3DFMT_X4R4G4B4:
    case D3DFMT_A8L8: case D3DFMT_L16: return 2;
    case D3DFMT_A8: case D3DFMT_L8: return 1;
    default: return 0;
    }
}

void writePixels(const uint8_t* p, uint32_t count, D3DFORMAT format, uint8_t* out) {
    for (uint32_t i = 0; i < count; ++i, p += 4) {
        uint32_t v = 0;
        switch (format) {
        case D3DFMT_A8R8G8B8: v = uint32_t(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2]; break;
        case D3DFMT_X8R8G8B8: v = 0xFF000000u | p[0] << 16 | p[1] << 8 | p[2]; break;
        case D3DFMT_A8B8G8R8: v = uint32_t(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0]; break;
        case D3DFMT_X8B8G8R8: v = 0xFF000000u | p[2] << 16 | p[1] << 8 | p[0]; break;
        case D3DFMT_R8G8B8: v = uint32_t(p[0]) << 16 | p[1] << 8 | p[2]; break;
        case D3DFMT_R5G6B5: v = bits(p[0], 5) << 11 | bits(p[1], 6) << 5 | bits(p[2], 5); break;
        case D3DFMT_X1R5G5B5: v = 0x8000 | bits(p[0], 5) << 10 | bits(p[1], 5) << 5 | bits(p[2], 5); break;
        case D3DFMT_A1R5G5B5: v = (p[3] >= 128 ? 0x8000 : 0) | bits(p[0], 5) << 10 | bits(p[1], 5) << 5 | bits(p[2], 5); break;
        case D3DFMT_A4R4G4B4: v = bits(p[3], 4) << 12 | bits(p[0], 4) << 8 | bits(p[1], 4) << 4 | bits(p[2], 4); break;
        case D3DFMT_X4R4G4B4: v = 0xF000 | bits(p[0], 4) << 8 | bits(p[1], 4) << 4 | bits(p[2], 4); break;
        case D3DFMT_A8L8: v = uint32_t(p[3]) << 8 | luminance(p); break;
        case D3DFMT_L16: v = luminance(p) * 257u; break;
        case D3DFMT_A8: v = p[3]; break;
        case D3DFMT_L8: v = luminance(p); break;
        default: break;
        }
        uint32_t n = bytesPerPixel(format);
        for (uint32_t b = 0; b < n; ++b) *out++ = uint8_t(v >> (8 * b));
    }
}

bool hasTransparency(const image::Image& img) {
    for (size_t i = 3; i < img.rgba.size(); i += 4)
        if (img.rgba[i] != 255) return true;
    return false;
}

D3DFORMAT preferredFormat(const image::Image& img) {
    switch (img.pixelFormat) {
    case image::kA8R8G8B8: case image::kR5G6B5: case image::kX1R5G5B5: case image::kA1R5G5B5: case image::kA4R4G4B4:
    case image::kA8: case image::kL8: case image::kA8L8: case image::kL16: case image::kX4R4G4B4:
        return D3DFORMAT(img.pixelFormat);
    case image::kX8R8G8B8: case image::kR8G8B8:
        return D3DFMT_X8R8G8B8;
    default:  // palettes and compressed blocks
        return hasTransparency(img) ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    }
}

image::Image resample(const image::Image& src, uint32_t width, uint32_t height, DWORD filter) {
    if (src.width == width && src.height == height) return src;
    image::Image out;
    out.fileFormat = src.fileFormat;
    out.pixelFormat = src.pixelFormat;
    out.mipLevels = src.mipLevels;
    out.width = width;
    out.height = height;
    out.rgba.assign(size_t(width) * height * 4, 0);
    DWORD kind = filter & 0xFF;
    bool point = kind == (D3DX_FILTER_NONE & 0xFF) || kind == (D3DX_FILTER_POINT & 0xFF);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t* d = &out.rgba[(size_t(y) * width + x) * 4];
            if (point) {
                uint32_t sx = uint32_t(uint64_t(x) * src.width / width), sy = uint32_t(uint64_t(y) * src.height / height);
                std::memcpy(d, &src.rgba[(size_t(sy) * src.width + sx) * 4], 4);
                continue;
            }
            // source span of this pixel; at least one source pixel wide
            uint32_t x0 = uint32_t(uint64_t(x) * src.width / width), y0 = uint32_t(uint64_t(y) * src.height / height);
            uint32_t x1 = std::max(x0 + 1, uint32_t((uint64_t(x) + 1) * src.width / width));
            uint32_t y1 = std::max(y0 + 1, uint32_t((uint64_t(y) + 1) * src.height / height));
            if (width > src.width || height > src.height) {
                // growing: blend the four nearest source pixels
                double fx = (x + 0.5) * src.width / width - 0.5, fy = (y + 0.5) * src.height / height - 0.5;
                fx = std::clamp(fx, 0.0, double(src.width - 1));
                fy = std::clamp(fy, 0.0, double(src.height - 1));
                uint32_t ix = uint32_t(fx), iy = uint32_t(fy);
                uint32_t jx = std::min(ix + 1, src.width - 1), jy = std::min(iy + 1, src.height - 1);
                double ax = fx - ix, ay = fy - iy;
                for (int c = 0; c < 4; ++c) {
                    auto at = [&](uint32_t px, uint32_t py) { return double(src.rgba[(size_t(py) * src.width + px) * 4 + c]); };
                    double v = (at(ix, iy) * (1 - ax) + at(jx, iy) * ax) * (1 - ay) + (at(ix, jy) * (1 - ax) + at(jx, jy) * ax) * ay;
                    d[c] = uint8_t(v + 0.5);
                }
                continue;
            }
            uint32_t sum[4] = {0, 0, 0, 0};
            for (uint32_t sy = y0; sy < y1; ++sy)
                for (uint32_t sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c) sum[c] += src.rgba[(size_t(sy) * src.width + sx) * 4 + c];
            uint32_t n = (x1 - x0) * (y1 - y0);
            for (int c = 0; c < 4; ++c) d[c] = uint8_t((sum[c] + n / 2) / n);
        }
    return out;
}

void applyColorKey(image::Image& img, D3DCOLOR key) {
    if (!key) return;
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        uint8_t* p = &img.rgba[i];
        D3DCOLOR c = D3DCOLOR(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2];
        if (c == key) p[0] = p[1] = p[2] = p[3] = 0;
    }
}

}  // namespace texture
