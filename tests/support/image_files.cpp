#include <windows.h>

#include <gtest/gtest.h>
#include "image_files.h"

#include <algorithm>
#include <cstdio>

namespace imagefiles {

void putU16(Bytes& bytes, size_t offset, uint16_t value) {
    bytes[offset] = value & 0xFF;
    bytes[offset + 1] = value >> 8;
}

void putU32(Bytes& bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = (value >> (8 * i)) & 0xFF;
}

namespace {

uint32_t paletteIndex(const std::vector<uint32_t>& palette, uint32_t colour) {
    auto it = std::find(palette.begin(), palette.end(), colour);
    return it == palette.end() ? 0 : static_cast<uint32_t>(it - palette.begin());
}

void putPixel(Bytes& row, int x, uint32_t colour, const BmpOptions& o, const std::vector<uint32_t>& palette) {
    const uint32_t r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
    switch (o.bitCount) {
        case 1: row[x / 8] |= paletteIndex(palette, colour) << (7 - x % 8); break;
        case 4: row[x / 2] |= paletteIndex(palette, colour) << (x % 2 ? 0 : 4); break;
        case 8: row[x] = paletteIndex(palette, colour); break;
        case 16: {
            const uint16_t v = o.bitFields ? ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)
                                           : ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
            row[2 * x] = v & 0xFF;
            row[2 * x + 1] = v >> 8;
            break;
        }
        case 24:
            row[3 * x] = b, row[3 * x + 1] = g, row[3 * x + 2] = r;
            break;
        case 32:
            row[4 * x] = b, row[4 * x + 1] = g, row[4 * x + 2] = r, row[4 * x + 3] = 0;
            break;
    }
}

}  // namespace

Bytes makeBmp(const Picture& picture, const BmpOptions& o, const std::vector<uint32_t>& palette) {
    const int height = static_cast<int>(picture.size());
    const int width = static_cast<int>(picture[0].size());
    const size_t rowBytes = ((static_cast<size_t>(width) * o.bitCount + 31) / 32) * 4;
    const bool masksApart = o.bitFields && o.headerSize == 40;
    const size_t tableEntries = o.bitCount <= 8 ? (o.coloursUsed ? o.coloursUsed : (1u << o.bitCount)) : 0;
    const size_t pixelOffset = 14 + o.headerSize + (masksApart ? 12 : 0) + tableEntries * 4;
    Bytes bytes(pixelOffset + rowBytes * height, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    putU32(bytes, 2, static_cast<uint32_t>(bytes.size()));
    putU32(bytes, 10, static_cast<uint32_t>(pixelOffset));
    putU32(bytes, 14, o.headerSize);
    putU32(bytes, 18, width);
    putU32(bytes, 22, o.topDown ? -height : height);
    putU16(bytes, 26, 1);
    putU16(bytes, 28, o.bitCount);
    putU32(bytes, 30, o.bitFields ? 3 : 0);
    putU32(bytes, 46, o.coloursUsed);
    if (o.bitFields) {
        const uint32_t masks[3] = {o.bitCount == 16 ? 0xF800u : 0xFF0000u, o.bitCount == 16 ? 0x07E0u : 0xFF00u,
                                   o.bitCount == 16 ? 0x001Fu : 0xFFu};
        for (int i = 0; i < 3; ++i) putU32(bytes, 54 + 4 * i, masks[i]);
    }
    const size_t table = 14 + o.headerSize + (masksApart ? 12 : 0);
    for (size_t i = 0; i < tableEntries && i < palette.size(); ++i) putU32(bytes, table + 4 * i, palette[i]);
    for (int y = 0; y < height; ++y) {
        Bytes row(rowBytes, 0);
        for (int x = 0; x < width; ++x) putPixel(row, x, picture[y][x], o, palette);
        const int stored = o.topDown ? y : height - 1 - y;
        std::copy(row.begin(), row.end(), bytes.begin() + pixelOffset + rowBytes * stored);
    }
    return bytes;
}

namespace {

void putRun(Bytes& out, int count, uint32_t index, bool four) {
    out.push_back(static_cast<uint8_t>(count));
    out.push_back(static_cast<uint8_t>(four ? (index << 4 | index) : index));
}

void putAbsolute(Bytes& out, const std::vector<uint32_t>& indices, bool four) {
    out.push_back(0);
    out.push_back(static_cast<uint8_t>(indices.size()));
    const size_t start = out.size();
    for (size_t i = 0; i < indices.size(); i += four ? 2 : 1) {
        if (!four) out.push_back(static_cast<uint8_t>(indices[i]));
        else out.push_back(static_cast<uint8_t>(indices[i] << 4 | (i + 1 < indices.size() ? indices[i + 1] : 0)));
    }
    if ((out.size() - start) & 1) out.push_back(0);
}

// One stored row, ended by its end-of-line code.
void encodeRleRow(Bytes& out, const std::vector<uint32_t>& row, bool four) {
    const size_t width = row.size();
    size_t x = 0;
    auto runFrom = [&](size_t at) {
        size_t n = 1;
        while (at + n < width && row[at + n] == row[at] && n < 255) ++n;
        return n;
    };
    while (x < width) {
        const size_t run = runFrom(x);
        if (row[x] == 0 && x + run == width) break;  // the rest stays black: end of line
        if (row[x] == 0 && run >= 3) {
            out.insert(out.end(), {0, 2, static_cast<uint8_t>(run), 0});
        } else if (run >= 2) {
            putRun(out, static_cast<int>(run), row[x], four);
        } else {
            std::vector<uint32_t> literal;
            while (x + literal.size() < width && literal.size() < 255 && runFrom(x + literal.size()) < 2)
                literal.push_back(row[x + literal.size()]);
            if (literal.size() >= 3) {
                putAbsolute(out, literal, four);
            } else {
                for (uint32_t index : literal) putRun(out, 1, index, four);
            }
            x += literal.size();
            continue;
        }
        x += run;
    }
    out.insert(out.end(), {0, 0});
}

}  // namespace

Bytes makeRleBmp(const Picture& picture, const std::vector<uint32_t>& palette, bool four) {
    const int height = static_cast<int>(picture.size());
    const int width = static_cast<int>(picture[0].size());
    Bytes bytes = makeBmp({{0}}, BmpOptions{four ? 4 : 8, 40, false, false, static_cast<uint32_t>(palette.size())},
                          palette);
    const size_t pixelOffset = 14 + 40 + palette.size() * 4;
    bytes.resize(pixelOffset);
    putU32(bytes, 18, width);
    putU32(bytes, 22, height);
    putU32(bytes, 30, four ? 2 : 1);
    for (int stored = 0; stored < height; ++stored) {
        std::vector<uint32_t> row;
        for (uint32_t colour : picture[height - 1 - stored]) row.push_back(paletteIndex(palette, colour));
        encodeRleRow(bytes, row, four);
    }
    bytes.insert(bytes.end(), {0, 1});
    putU32(bytes, 2, static_cast<uint32_t>(bytes.size()));
    putU32(bytes, 34, static_cast<uint32_t>(bytes.size() - pixelOffset));
    return bytes;
}

Bytes makePgm(int width, int height, const std::vector<uint8_t>& pixels, int maxValue) {
    const std::string head = "P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n" +
                             std::to_string(maxValue) + "\n";
    Bytes bytes(head.begin(), head.end());
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    return bytes;
}

// Into the process's own scratch folder: test cases run in parallel.
std::string writeFile(const std::string& fileName, const Bytes& bytes) {
    const std::string name = ::testing::TempDir() + fileName;
    FILE* f = std::fopen(name.c_str(), "wb");
    if (f) {
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return name;
}

Picture bitmapPixels(HBITMAP bitmap) {
    BITMAP info = {};
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info)) return {};
    BITMAPINFO request = {};
    request.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    request.bmiHeader.biWidth = info.bmWidth;
    request.bmiHeader.biHeight = -info.bmHeight;
    request.bmiHeader.biPlanes = 1;
    request.bmiHeader.biBitCount = 32;
    std::vector<uint32_t> raw(static_cast<size_t>(info.bmWidth) * info.bmHeight);
    HDC dc = GetDC(nullptr);
    GetDIBits(dc, bitmap, 0, info.bmHeight, raw.data(), &request, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    Picture out(info.bmHeight, std::vector<uint32_t>(info.bmWidth));
    for (int y = 0; y < info.bmHeight; ++y)
        for (int x = 0; x < info.bmWidth; ++x) out[y][x] = raw[static_cast<size_t>(y) * info.bmWidth + x] & 0xFFFFFF;
    return out;
}

}  // namespace imagefiles
