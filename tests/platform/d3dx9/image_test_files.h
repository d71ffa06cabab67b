// Builders of small image files in every layout the decoders read, from an ASCII grid
// of colour letters: r g b w k (opaque), '.' transparent black, 'h' half-transparent white.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// jmorecfg.h would declare an INT32 of its own beside the platform's
#ifndef XMD_H
#define XMD_H
#endif
#include <jpeglib.h>
#include <png.h>

#include "d3dx9/image_decode.h"

namespace imagetest {

using Bytes = std::vector<uint8_t>;
using Grid = std::vector<std::string>;

// kLetters and kColours are parallel. The letter at place i has RGBA kColours[i], and i is also
// the palette index every builder writes.
inline const char* kLetters = "rgbwk.h";
inline const uint8_t kColours[7][4] = {{255, 0, 0, 255},   {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255},
                                        {0, 0, 0, 255},     {0, 0, 0, 0},     {255, 255, 255, 128}};

// Both functions need one of the seven letters of kLetters. The result is that letter's place,
// which indexes kColours and every palette.
inline const uint8_t* colourOf(char c) { return kColours[std::strchr(kLetters, c) - kLetters]; }
inline int indexOf(char c) { return int(std::strchr(kLetters, c) - kLetters); }

// The decoded image as a grid; a pixel matching no letter within tolerance shows '?'.
inline Grid gridOf(const image::Image& img, int tolerance = 0) {
    Grid g;
    for (uint32_t y = 0; y < img.height; ++y) {
        std::string row;
        for (uint32_t x = 0; x < img.width; ++x) {
            // Pixels are RGBA, 4 bytes each, row by row with no padding.
            const uint8_t* p = &img.rgba[(size_t(y) * img.width + x) * 4];
            char best = '?';
            // Letters are tried in kLetters order, and the first whose four channels are each
            // within tolerance is kept.
            for (int i = 0; i < 7 && best == '?'; ++i) {
                bool match = true;
                for (int c = 0; c < 4; ++c) match &= std::abs(int(p[c]) - int(kColours[i][c])) <= tolerance;
                if (match) best = kLetters[i];
            }
            row.push_back(best);
        }
        g.push_back(row);
    }
    return g;
}

// These helpers write little-endian values: put16 and put32 append, and set32 overwrites 4 bytes
// at at.
inline void put16(Bytes& b, uint32_t v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); }
inline void put32(Bytes& b, uint32_t v) { put16(b, v & 0xFFFF), put16(b, v >> 16); }
inline void set32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

struct BmpLayout {
    uint32_t bitCount = 24;
    uint32_t compression = 0;  // 0 RGB, 1 RLE8, 2 RLE4, 3 BITFIELDS
    // A header size of 12 writes the core header. Larger sizes write the 40-byte fields, then pad
    // with zeros up to headerSize.
    uint32_t headerSize = 40;
    bool topDown = false;
    uint32_t masks[4] = {0, 0, 0, 0};
};

// For each nonzero mask, the lowest set bit is found and the 8-bit channel is scaled to the mask's
// width with rounding. For example, 128 under a 5-bit mask gives (128 * 31 + 127) / 255 = 16. c is
// RGBA, so masks[k] take R, G, B, A in turn.
inline uint32_t packMasked(const uint8_t* c, const uint32_t masks[4]) {
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
        uint32_t m = masks[k];
        if (!m) continue;
        int shift = 0;
        while (!((m >> shift) & 1)) ++shift;
        uint32_t max = m >> shift;
        v |= ((uint32_t(c[k]) * max + 127) / 255) << shift;
    }
    return v;
}

// Palette index of a letter: its place in kLetters (7 entries).
inline Bytes makeBmp(const Grid& grid, const BmpLayout& l) {
    uint32_t w = uint32_t(grid[0].size()), h = uint32_t(grid.size());
    Bytes b = {'B', 'M'};
    // The file size and pixel offset start as 0 and are filled in by set32 once they are known.
    put32(b, 0), put32(b, 0), put32(b, 0);
    put32(b, l.headerSize);
    if (l.headerSize == 12) {
        // The 12-byte core header has 16-bit width, height, planes and bit count, and no
        // compression or colour count.
        put16(b, w), put16(b, h), put16(b, 1), put16(b, l.bitCount);
    } else {
        put32(b, w), put32(b, l.topDown ? uint32_t(-int32_t(h)) : h), put16(b, 1), put16(b, l.bitCount);
        put32(b, l.compression), put32(b, 0), put32(b, 2835), put32(b, 2835);
        // Colours used is 7 for palette files, one per letter of the palette written below.
        put32(b, l.bitCount <= 8 ? 7 : 0), put32(b, 0);
        while (b.size() < 14 + l.headerSize) b.push_back(0);
        // Headers of 56 bytes or more hold the masks inside, right after the 40-byte part. A
        // 40-byte header with BITFIELDS appends three masks after itself instead.
        if (l.headerSize >= 56)
            for (int k = 0; k < 4; ++k) set32(b, 14 + 40 + 4 * k, l.masks[k]);
        if (l.headerSize == 40 && l.compression == 3)
            for (int k = 0; k < 3; ++k) put32(b, l.masks[k]);
    }
    // Palette entries are B, G, R plus a zero byte. The core header uses 3-byte entries and,
    // having no colour count, must list all 1 << bitCount of them.
    if (l.bitCount <= 8) {
        for (int i = 0; i < 7; ++i) {
            b.push_back(kColours[i][2]), b.push_back(kColours[i][1]), b.push_back(kColours[i][0]);
            if (l.headerSize != 12) b.push_back(0);
        }
        if (l.headerSize == 12)
            for (int i = 7; i < (1 << l.bitCount); ++i) b.insert(b.end(), {0, 0, 0});
    }
    set32(b, 10, uint32_t(b.size()));
    for (uint32_t r = 0; r < h; ++r) {
        // A bottom-up file stores the grid's last row first.
        const std::string& row = grid[l.topDown ? r : h - 1 - r];
        if (l.compression == 1 || l.compression == 2) {
            bool four = l.compression == 2;
            // Absolute mode takes at least 3 pixels, so it is used only for the first stored row
            // of a file at least 3 wide. That row is 0, w, then w indices, two per byte for RLE4,
            // padded to an even length.
            if (r == 0 && w >= 3) {  // the first stored row in absolute mode
                b.push_back(0), b.push_back(uint8_t(w));
                size_t start = b.size();
                if (four) {
                    for (uint32_t x = 0; x < w; x += 2)
                        b.push_back(uint8_t(indexOf(row[x]) << 4 | (x + 1 < w ? indexOf(row[x + 1]) : 0)));
                } else {
                    for (char c : row) b.push_back(uint8_t(indexOf(c)));
                }
                if ((b.size() - start) & 1) b.push_back(0);
            } else {
                // Every other row is one run of length 1 per pixel, with the RLE4 index in the
                // high nibble.
                for (char c : row) b.push_back(1), b.push_back(uint8_t(four ? indexOf(c) << 4 : indexOf(c)));
            }
            // 0, 0 ends each line, and the 0, 1 written after the last row ends the bitmap.
            b.push_back(0), b.push_back(0);
            continue;
        }
        Bytes line;
        uint32_t acc = 0, bits = 0;
        for (char c : row) {
            const uint8_t* col = colourOf(c);
            if (l.bitCount <= 8) {
                // Indices of 1, 2, 4 or 8 bits pack from the top of each byte, which is flushed
                // once 8 bits are filled. At 1 bit, eight pixels make one byte.
                acc = acc << l.bitCount | uint32_t(indexOf(c));
                bits += l.bitCount;
                if (bits == 8) line.push_back(uint8_t(acc)), acc = bits = 0;
            } else if (l.bitCount == 24) {
                line.insert(line.end(), {col[2], col[1], col[0]});
            } else {
                uint32_t v = packMasked(col, l.masks);
                if (l.bitCount == 16)
                    put16(line, v);
                else
                    put32(line, v);
            }
        }
        // A partly filled byte is shifted to its top bits, so a 9-wide 1-bit row gives two bytes.
        // Rows are then padded to a multiple of 4.
        if (bits) line.push_back(uint8_t(acc << (8 - bits)));
        while (line.size() % 4) line.push_back(0);
        b.insert(b.end(), line.begin(), line.end());
    }
    if (l.compression == 1 || l.compression == 2) b.push_back(0), b.push_back(1);
    set32(b, 2, uint32_t(b.size()));
    return b;
}

struct TgaLayout {
    uint32_t type = 2;  // 1 mapped, 2 true colour, 3 grey; +8 for RLE
    uint32_t depth = 24;
    bool topDown = false;
    bool rightToLeft = false;
};

inline Bytes makeTga(const Grid& grid, const TgaLayout& l) {
    uint32_t w = uint32_t(grid[0].size()), h = uint32_t(grid.size());
    // mapped is true for types 1 and 9, since the RLE flag 8 is masked off.
    bool mapped = (l.type & 7) == 1;
    Bytes b = {0, uint8_t(mapped ? 1 : 0), uint8_t(l.type)};
    // The colour map starts at entry 0 and holds 7 entries of 32 bits.
    put16(b, 0), put16(b, mapped ? 7 : 0), b.push_back(mapped ? 32 : 0);
    put16(b, 0), put16(b, 0), put16(b, w), put16(b, h);
    b.push_back(uint8_t(l.depth));
    // The descriptor sets 8 alpha bits when pixels or the map carry alpha, 0x20 for top-down rows,
    // and 0x10 for right-to-left columns.
    b.push_back(uint8_t((l.depth == 32 || mapped ? 8 : 0) | (l.topDown ? 0x20 : 0) | (l.rightToLeft ? 0x10 : 0)));
    if (mapped)
        for (const auto& c : kColours) b.insert(b.end(), {c[2], c[1], c[0], c[3]});
    // Pixels are collected first, in stored order, so the RLE pass can compare whole pixels.
    std::vector<Bytes> pixels;
    for (uint32_t r = 0; r < h; ++r)
        for (uint32_t i = 0; i < w; ++i) {
            const std::string& row = grid[l.topDown ? r : h - 1 - r];
            char ch = row[l.rightToLeft ? w - 1 - i : i];
            const uint8_t* c = colourOf(ch);
            if (mapped)
                pixels.push_back({uint8_t(indexOf(ch))});
            else if ((l.type & 7) == 3)
                pixels.push_back({c[0]});
            else if (l.depth == 24)
                pixels.push_back({c[2], c[1], c[0]});
            else
                pixels.push_back({c[2], c[1], c[0], c[3]});
        }
    if (l.type < 8) {
        for (const Bytes& p : pixels) b.insert(b.end(), p.begin(), p.end());
        return b;
    }
    // runs of equal pixels as run packets, everything else as raw packets of one
    for (size_t i = 0; i < pixels.size();) {
        size_t n = 1;
        while (i + n < pixels.size() && n < 128 && pixels[i + n] == pixels[i]) ++n;
        b.push_back(uint8_t(n > 1 ? 0x80 | (n - 1) : 0));
        b.insert(b.end(), pixels[i].begin(), pixels[i].end());
        i += n;
    }
    return b;
}

inline Bytes ddsHeader(uint32_t w, uint32_t h, uint32_t pfFlags, uint32_t fourCC, uint32_t bits, const uint32_t masks[4]) {
    Bytes b = {'D', 'D', 'S', ' '};
    // 124 is the DDS header size, and the later 32 the pixel-format size. Pitch and depth are 0,
    // and the mip count is 1.
    put32(b, 124), put32(b, 0x1007), put32(b, h), put32(b, w), put32(b, 0), put32(b, 0), put32(b, 1);
    for (int i = 0; i < 11; ++i) put32(b, 0);
    put32(b, 32), put32(b, pfFlags), put32(b, fourCC), put32(b, bits);
    for (int i = 0; i < 4; ++i) put32(b, masks ? masks[i] : 0);
    put32(b, 0x1000), put32(b, 0), put32(b, 0), put32(b, 0), put32(b, 0);
    return b;
}

inline Bytes makePnm(const Grid& grid, bool colour, uint32_t maxValue) {
    uint32_t w = uint32_t(grid[0].size()), h = uint32_t(grid.size());
    std::string head = std::string(colour ? "P6" : "P5") + "\n# made by a test\n" + std::to_string(w) + " " +
                       std::to_string(h) + "\n" + std::to_string(maxValue) + "\n";
    Bytes b(head.begin(), head.end());
    for (const std::string& row : grid)
        for (char ch : row) {
            const uint8_t* c = colourOf(ch);
            for (int k = 0; k < (colour ? 3 : 1); ++k) {
                // Samples scale to maxValue. At 65535, 255 becomes 65535 and is written high byte
                // first.
                uint32_t v = c[k] * maxValue / 255;
                if (maxValue > 255) b.push_back(uint8_t(v >> 8));
                b.push_back(uint8_t(v));
            }
        }
    return b;
}

// A PNG of RGBA pixels, or of 8-bit indices into an RGBA colour map when one is given.
inline Bytes encodePng(uint32_t width, uint32_t height, const Bytes& pixels, const Bytes* colourMap = nullptr) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = width;
    img.height = height;
    img.format = colourMap ? PNG_FORMAT_RGBA_COLORMAP : PNG_FORMAT_RGBA;
    img.colormap_entries = colourMap ? uint32_t(colourMap->size() / 4) : 0;
    const void* map = colourMap ? colourMap->data() : nullptr;
    png_alloc_size_t size = 0;
    // The first call, with a null buffer, only reports the size. The second writes into a buffer
    // of that size.
    png_image_write_to_memory(&img, nullptr, &size, 0, pixels.data(), 0, map);
    Bytes out(size);
    png_image_write_to_memory(&img, out.data(), &size, 0, pixels.data(), 0, map);
    return out;
}

// A JPEG whose rows (components bytes per pixel) come from fillRow at quality 100.
template <class FillRow>  // void (uint32_t y, uint8_t* row)
Bytes encodeJpeg(uint32_t width, uint32_t height, int components, bool progressive, FillRow fillRow) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    // jpeg_mem_dest allocates and grows the output buffer. It is copied into Bytes, then freed
    // with free.
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = width;
    c.image_height = height;
    c.input_components = components;
    c.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 100, TRUE);
    if (progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    Bytes row(size_t(width) * components);
    // fillRow is called once per scanline, in order from row 0, and the row is written
    // immediately.
    while (c.next_scanline < c.image_height) {
        fillRow(c.next_scanline, row.data());
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&c, &p, 1);
    }
    jpeg_finish_compress(&c);
    Bytes out(mem, mem + size);
    free(mem);
    jpeg_destroy_compress(&c);
    return out;
}

}  // namespace imagetest
