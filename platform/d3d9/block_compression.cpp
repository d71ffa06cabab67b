#include "d3d9/block_compression.h"

namespace plat::d3d9 {

namespace {

struct Rgb {
    uint32_t r, g, b;
};

Rgb expand565(uint32_t v) {
    uint32_t r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
    return {(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
}

uint32_t pack(uint32_t a, Rgb c) { return (a << 24) | (c.r << 16) | (c.g << 8) | c.b; }

// The colour half of a block: 16 colours, with DXT1's one-bit alpha in the top byte.
void decodeColourBlock(const uint8_t* block, bool allowTransparent, uint32_t colours[16]) {
    uint32_t c0 = block[0] | (block[1] << 8), c1 = block[2] | (block[3] << 8);
    Rgb a = expand565(c0), b = expand565(c1);
    uint32_t palette[4];
    palette[0] = pack(255, a);
    palette[1] = pack(255, b);
    if (c0 > c1 || !allowTransparent) {
        palette[2] = pack(255, {(2 * a.r + b.r) / 3, (2 * a.g + b.g) / 3, (2 * a.b + b.b) / 3});
        palette[3] = pack(255, {(a.r + 2 * b.r) / 3, (a.g + 2 * b.g) / 3, (a.b + 2 * b.b) / 3});
    } else {
        palette[2] = pack(255, {(a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2});
        palette[3] = 0;
    }
    uint32_t indices = block[4] | (block[5] << 8) | (block[6] << 16) | (uint32_t(block[7]) << 24);
    for (int i = 0; i < 16; ++i) colours[i] = palette[(indices >> (2 * i)) & 3];
}

void decodeExplicitAlpha(const uint8_t* block, uint32_t alpha[16]) {
    for (int i = 0; i < 16; ++i) {
        uint32_t nibble = (block[i / 2] >> ((i & 1) * 4)) & 15;
        alpha[i] = nibble * 17;
    }
}

void decodeInterpolatedAlpha(const uint8_t* block, uint32_t alpha[16]) {
    uint32_t a0 = block[0], a1 = block[1];
    uint32_t palette[8] = {a0, a1};
    if (a0 > a1) {
        for (int i = 1; i < 7; ++i) palette[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    } else {
        for (int i = 1; i < 5; ++i) palette[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        palette[6] = 0;
        palette[7] = 255;
    }
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i) bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i) alpha[i] = palette[(bits >> (3 * i)) & 7];
}

}  // namespace

void decodeBlockCompressed(D3DFORMAT format, const uint8_t* src, UINT pitch, UINT width, UINT height, uint32_t* out) {
    const bool dxt1 = format == D3DFMT_DXT1;
    const UINT blockBytes = dxt1 ? 8 : 16;
    for (UINT by = 0; by < (height + 3) / 4; ++by) {
        for (UINT bx = 0; bx < (width + 3) / 4; ++bx) {
            const uint8_t* block = src + static_cast<size_t>(by) * pitch + bx * blockBytes;
            uint32_t colours[16], alpha[16];
            if (dxt1) {
                decodeColourBlock(block, true, colours);
                for (int i = 0; i < 16; ++i) alpha[i] = colours[i] >> 24;
            } else {
                decodeColourBlock(block + 8, false, colours);
                if (format == D3DFMT_DXT2 || format == D3DFMT_DXT3)
                    decodeExplicitAlpha(block, alpha);
                else
                    decodeInterpolatedAlpha(block, alpha);
            }
            for (int i = 0; i < 16; ++i) {
                UINT x = bx * 4 + i % 4, y = by * 4 + i / 4;
                if (x < width && y < height)
                    out[static_cast<size_t>(y) * width + x] = (colours[i] & 0x00FFFFFFu) | (alpha[i] << 24);
            }
        }
    }
}

}  // namespace plat::d3d9
