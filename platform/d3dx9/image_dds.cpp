// DirectDraw surfaces: DXT1 to DXT5 blocks and uncompressed RGB, luminance and alpha
// layouts described by masks. Only the first level of a plain 2D texture is decoded;
// cube maps, volumes and the DX10 extension are refused.
#include <cstring>

#include "image_bytes.h"
#include "image_decode.h"

namespace image {
namespace {

constexpr uint32_t kFlagMipCount = 0x20000;
constexpr uint32_t kPfAlphaPixels = 0x1, kPfAlpha = 0x2, kPfFourCC = 0x4, kPfRgb = 0x40, kPfLuminance = 0x20000;
constexpr uint32_t kCaps2CubeMap = 0x200, kCaps2Volume = 0x200000;

void color565(uint32_t c, uint8_t* out) {
    out[0] = uint8_t(((c >> 11) & 31) * 255 / 31);
    out[1] = uint8_t(((c >> 5) & 63) * 255 / 63);
    out[2] = uint8_t((c & 31) * 255 / 31);
    out[3] = 255;
}

// The 4x4 colours of a colour block; the three-colour mode only exists for DXT1.
void colourBlock(const uint8_t* b, bool dxt1, uint8_t texels[16][4]) {
    uint32_t c0 = le16(b), c1 = le16(b + 2), bits = le32(b + 4);
    uint8_t pal[4][4];
    color565(c0, pal[0]);
    color565(c1, pal[1]);
    for (int c = 0; c < 3; ++c) {
        if (c0 > c1 || !dxt1) {
            pal[2][c] = uint8_t((2 * pal[0][c] + pal[1][c] + 1) / 3);
            pal[3][c] = uint8_t((pal[0][c] + 2 * pal[1][c] + 1) / 3);
        } else {
            pal[2][c] = uint8_t((pal[0][c] + pal[1][c]) / 2);
            pal[3][c] = 0;
        }
    }
    pal[2][3] = 255;
    pal[3][3] = (c0 > c1 || !dxt1) ? 255 : 0;
    for (int i = 0; i < 16; ++i) std::memcpy(texels[i], pal[(bits >> (2 * i)) & 3], 4);
}

void explicitAlpha(const uint8_t* b, uint8_t texels[16][4]) {
    for (int i = 0; i < 16; ++i) texels[i][3] = uint8_t(((b[i / 2] >> (4 * (i & 1))) & 15) * 17);
}

void interpolatedAlpha(const uint8_t* b, uint8_t texels[16][4]) {
    uint32_t a[8] = {b[0], b[1]};
    if (a[0] > a[1]) {
        for (int i = 1; i < 7; ++i) a[i + 1] = ((7 - i) * a[0] + i * a[1] + 3) / 7;
    } else {
        for (int i = 1; i < 5; ++i) a[i + 1] = ((5 - i) * a[0] + i * a[1] + 2) / 5;
        a[6] = 0;
        a[7] = 255;
    }
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i) bits |= uint64_t(b[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i) texels[i][3] = uint8_t(a[(bits >> (3 * i)) & 7]);
}

}  // namespace

bool decodeDds(const uint8_t* d, size_t size, Image& out) {
    if (size < 128 || std::memcmp(d, "DDS ", 4) != 0 || le32(d + 4) != 124 || le32(d + 76) != 32) return false;
    uint32_t flags = le32(d + 8), height = le32(d + 12), width = le32(d + 16), mips = le32(d + 28);
    uint32_t pfFlags = le32(d + 80), fourCC = le32(d + 84), bitCount = le32(d + 88);
    uint32_t masks[4] = {le32(d + 92), le32(d + 96), le32(d + 100), le32(d + 104)};
    uint32_t caps2 = le32(d + 112);
    if (caps2 & (kCaps2CubeMap | kCaps2Volume)) return false;
    const uint8_t* data = d + 128;
    size_t left = size - 128;
    out.fileFormat = kDds;
    out.mipLevels = (flags & kFlagMipCount) && mips > 0 ? mips : 1;

    if (pfFlags & kPfFourCC) {
        int kind;  // 1: DXT1, 3: explicit alpha, 5: interpolated alpha
        switch (fourCC) {
        case kDxt1: kind = 1; break;
        case kDxt2: case kDxt3: kind = 3; break;
        case kDxt4: case kDxt5: kind = 5; break;
        default: return false;
        }
        uint64_t bw = (uint64_t(width) + 3) / 4, bh = (uint64_t(height) + 3) / 4;
        size_t blockBytes = kind == 1 ? 8 : 16;
        if (bw * bh * blockBytes > left) return false;
        if (!allocate(out, width, height)) return false;
        out.pixelFormat = fourCC;
        for (uint64_t by = 0; by < bh; ++by)
            for (uint64_t bx = 0; bx < bw; ++bx) {
                const uint8_t* b = data + (by * bw + bx) * blockBytes;
                uint8_t texels[16][4];
                colourBlock(b + blockBytes - 8, kind == 1, texels);
                if (kind == 3) explicitAlpha(b, texels);
                if (kind == 5) interpolatedAlpha(b, texels);
                for (int i = 0; i < 16; ++i) {
                    uint64_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
                    if (x < width && y < height) std::memcpy(out.pixel(uint32_t(x), uint32_t(y)), texels[i], 4);
                }
            }
        return true;
    }

    if (bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32) return false;
    if (!(pfFlags & (kPfRgb | kPfLuminance | kPfAlpha))) return false;
    uint32_t bytes = bitCount / 8;
    if (uint64_t(width) * height * bytes > left) return false;
    if (!allocate(out, width, height)) return false;
    bool hasAlpha = (pfFlags & (kPfAlphaPixels | kPfAlpha)) && masks[3];
    MaskChannel r(masks[0]), g(masks[1]), b(masks[2]), a(hasAlpha ? masks[3] : 0);
    if (pfFlags & kPfAlpha)
        out.pixelFormat = kA8;
    else if (pfFlags & kPfLuminance)
        out.pixelFormat = hasAlpha ? kA8L8 : kL8;
    else if (bitCount == 32)
        out.pixelFormat = hasAlpha ? kA8R8G8B8 : kX8R8G8B8;
    else if (bitCount == 24)
        out.pixelFormat = kR8G8B8;
    else
        out.pixelFormat = masks[1] == 0x07E0 ? kR5G6B5 : (masks[3] == 0xF000 ? kA4R4G4B4 : hasAlpha ? kA1R5G5B5 : kX1R5G5B5);
    for (size_t i = 0; i < size_t(width) * height; ++i) {
        const uint8_t* s = data + i * bytes;
        uint32_t v = 0;
        for (uint32_t k = 0; k < bytes; ++k) v |= uint32_t(s[k]) << (8 * k);
        uint8_t* px = &out.rgba[i * 4];
        if (pfFlags & kPfAlpha) {
            px[0] = px[1] = px[2] = 0;
            px[3] = MaskChannel(masks[3] ? masks[3] : 0xFF)(v, 255);
        } else if (pfFlags & kPfLuminance) {
            px[0] = px[1] = px[2] = r(v, 0);
            px[3] = a(v, 255);
        } else {
            px[0] = r(v, 0), px[1] = g(v, 0), px[2] = b(v, 0), px[3] = a(v, 255);
        }
    }
    return true;
}

}  // namespace image
