// The pane's BMP reader on files written byte by byte: every header size, the
// run-length codes (runs, absolute runs, end of line, deltas), and hostile
// files that must be refused, or read, without touching memory they do not own.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "BmpDecoder.h"

namespace {

using Bytes = std::vector<uint8_t>;

void put16(Bytes& b, uint32_t v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); }
void put32(Bytes& b, uint32_t v) { put16(b, v & 0xFFFF), put16(b, v >> 16); }

// Palette letters: k black, r red, g green, b blue, w white.
const std::map<char, uint32_t> kColours = {
    {'k', 0x000000}, {'r', 0xFF0000}, {'g', 0x00FF00}, {'b', 0x0000FF}, {'w', 0xFFFFFF}};
const char kPaletteOrder[] = "krgbw";

struct Bmp {
    uint32_t headerSize = 40;
    int32_t width = 4;
    int32_t height = 3;
    uint32_t bitCount = 8;
    uint32_t compression = 0;
    uint32_t coloursUsed = 5;
    Bytes pixels;  // rows or run-length stream, as stored
};

// File header, information header (of any size), colour table, pixels; the
// file header names where the pixels start.
Bytes bmpFile(const Bmp& s) {
    Bytes b = {'B', 'M'};
    put32(b, 0), put32(b, 0), put32(b, 0);
    put32(b, s.headerSize);
    if (s.headerSize == 12) {
        put16(b, s.width), put16(b, s.height), put16(b, 1), put16(b, s.bitCount);
    } else {
        put32(b, s.width), put32(b, s.height), put16(b, 1), put16(b, s.bitCount);
        put32(b, s.compression), put32(b, static_cast<uint32_t>(s.pixels.size())), put32(b, 2835), put32(b, 2835);
        put32(b, s.coloursUsed), put32(b, 0);
        b.resize(14 + s.headerSize, 0);
    }
    if (s.bitCount <= 8) {
        const uint32_t entries = s.headerSize == 12 ? 1u << s.bitCount : s.coloursUsed;
        for (uint32_t i = 0; i < entries; ++i) {
            const uint32_t c = i < 5 ? kColours.at(kPaletteOrder[i]) : 0;
            b.push_back(uint8_t(c)), b.push_back(uint8_t(c >> 8)), b.push_back(uint8_t(c >> 16));
            if (s.headerSize != 12) b.push_back(0);
        }
    }
    const uint32_t offset = static_cast<uint32_t>(b.size());
    for (int i = 0; i < 4; ++i) b[10 + i] = uint8_t(offset >> (8 * i));
    b.insert(b.end(), s.pixels.begin(), s.pixels.end());
    return b;
}

// The decoded image as rows of palette letters, '?' for any other colour.
std::string letters(const RgbImage& image) {
    std::string rows;
    for (int y = 0; y < image.height; ++y) {
        rows += '\n';
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = &image.rgb[(size_t(y) * image.width + x) * 3];
            const uint32_t c = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            char letter = '?';
            for (const auto& [l, colour] : kColours)
                if (colour == c) letter = l;
            rows += letter;
        }
    }
    return rows;
}

uint8_t index(char letter) { return static_cast<uint8_t>(std::string(kPaletteOrder).find(letter)); }

TEST(BmpDecoder, RunLengthCodesDrawWhatTheyDescribe) {
    const uint8_t r = index('r'), g = index('g'), b = index('b'), w = index('w');
    const struct {
        const char* name;
        uint32_t compression;
        Bytes stream;
        const char* expected;  // top row first
    } cases[] = {
        {"RLE8 runs and end of line", 1, {2, r, 2, g, 0, 0, 4, b, 0, 0, 1, w, 0, 0, 0, 1}, "\nwkkk\nbbbb\nrrgg"},
        {"RLE8 absolute run with its pad byte", 1, {0, 3, r, g, b, 0, 1, w, 0, 0, 0, 1}, "\nkkkk\nkkkk\nrgbw"},
        {"RLE8 delta skips right and up", 1, {1, r, 0, 2, 2, 1, 1, g, 0, 1}, "\nkkkk\nkkkg\nrkkk"},
        {"RLE8 run past the row end is cut", 1, {9, r, 0, 0, 1, g, 0, 1}, "\nkkkk\ngkkk\nrrrr"},
        {"RLE8 without an end-of-bitmap code", 1, {4, w, 0, 0, 4, w}, "\nkkkk\nwwww\nwwww"},
        {"RLE8 rows beyond the last are dropped", 1, {0, 0, 0, 0, 0, 0, 4, r, 0, 1}, "\nkkkk\nkkkk\nkkkk"},
        {"RLE4 alternating nibbles", 2, {4, uint8_t(r << 4 | g), 0, 0, 3, uint8_t(b << 4 | w), 0, 1},
         "\nkkkk\nbwbk\nrgrg"},
        {"RLE4 absolute run of odd length", 2, {0, 3, uint8_t(w << 4 | r), uint8_t(g << 4), 0, 1}, "\nkkkk\nkkkk\nwrgk"},
        {"RLE4 delta then run", 2, {0, 2, 1, 2, 2, uint8_t(b << 4 | b), 0, 1}, "\nkbbk\nkkkk\nkkkk"},
    };
    for (const auto& c : cases) {
        Bmp s;
        s.bitCount = c.compression == 1 ? 8 : 4;
        s.compression = c.compression;
        s.pixels = c.stream;
        const Bytes file = bmpFile(s);
        RgbImage image;
        const ImageReadStatus status = decodeBmpFile(file.data(), file.size(), &image);
        ASSERT_TRUE(status.ok()) << c.name << ": " << status.reason;
        EXPECT_EQ(letters(image), c.expected) << c.name;
    }
}

TEST(BmpDecoder, EveryHeaderSizeGivesTheSamePicture) {
    // 4 x 2 at 8 bits: rows of 4 bytes, bottom row first.
    const Bytes rows = {index('r'), index('g'), index('b'), index('w'), index('w'), index('b'), index('g'), index('r')};
    for (uint32_t headerSize : {12u, 16u, 40u, 52u, 56u, 64u, 108u, 124u}) {
        Bmp s;
        s.headerSize = headerSize;
        s.height = 2;
        // Short OS/2 headers end before the colour count: the table is full size.
        if (headerSize < 36 && headerSize != 12) s.coloursUsed = 256;
        s.pixels = rows;
        const Bytes file = bmpFile(s);
        RgbImage image;
        const ImageReadStatus status = decodeBmpFile(file.data(), file.size(), &image);
        ASSERT_TRUE(status.ok()) << headerSize << ": " << status.reason;
        EXPECT_EQ(letters(image), "\nwbgr\nrgbw") << headerSize;
    }
}

TEST(BmpDecoder, HostileFilesAreRefusedByName) {
    const uint8_t r = index('r');
    const auto rle = [](Bytes stream, int32_t width = 4, int32_t height = 3) {
        Bmp s;
        s.compression = 1;
        s.width = width;
        s.height = height;
        s.pixels = std::move(stream);
        return bmpFile(s);
    };
    const auto header = [](uint32_t size) {
        Bmp s;
        s.headerSize = size;
        s.pixels.assign(12, 0);
        return bmpFile(s);
    };
    const auto sized = [](int32_t width, int32_t height, uint32_t bits, Bytes pixels = {}) {
        Bmp s;
        s.width = width;
        s.height = height;
        s.bitCount = bits;
        s.coloursUsed = bits <= 8 ? 5 : 0;
        s.pixels = std::move(pixels);
        return bmpFile(s);
    };
    const Bytes whole = header(40);
    const Bytes cutHeader(whole.begin(), whole.begin() + 40);
    Bytes coloursBeyondFile = sized(4, 3, 8, Bytes(12, 0));
    coloursBeyondFile[46] = 200;  // 200 entries claimed, 5 present
    Bytes tooManyColours = sized(4, 3, 8, Bytes(12, 0));
    tooManyColours[47] = 1;  // 261 entries
    const struct {
        const char* name;
        Bytes file;
        ImageReadFailure expected;
    } cases[] = {
        {"empty", {}, ImageReadFailure::BadMagic},
        {"not BM", {'M', 'B', 0, 0}, ImageReadFailure::BadMagic},
        {"file header only", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, ImageReadFailure::Truncated},
        {"header size 11", header(11), ImageReadFailure::BadHeader},
        {"header size 125", header(125), ImageReadFailure::BadHeader},
        {"header longer than the file", cutHeader, ImageReadFailure::Truncated},
        {"width 0", sized(0, 3, 24), ImageReadFailure::BadHeader},
        {"width negative", sized(-4, 3, 24), ImageReadFailure::BadHeader},
        {"height 0", sized(4, 0, 24), ImageReadFailure::BadHeader},
        {"huge sides", sized(0x7FFFFFFF, 0x7FFFFFFF, 32), ImageReadFailure::TooLarge},
        {"most negative height", sized(4, INT32_MIN, 24), ImageReadFailure::TooLarge},
        {"bit count 7", sized(4, 3, 7, Bytes(64, 0)), ImageReadFailure::BadHeader},
        {"rows cut short", sized(4, 3, 24, Bytes(35, 0)), ImageReadFailure::Truncated},
        {"colour table beyond the file", coloursBeyondFile, ImageReadFailure::Truncated},
        {"more than 256 colours", tooManyColours, ImageReadFailure::BadHeader},
        {"RLE8 absolute run cut short", rle({0, 9, r, r, r}), ImageReadFailure::Truncated},
        {"RLE8 delta cut short", rle({0, 2, 1}), ImageReadFailure::Truncated},
        {"RLE8 no stream", rle({}), ImageReadFailure::Truncated},
        {"RLE8 huge size from a short stream", rle({4, r, 0, 1}, 8000, 8000), ImageReadFailure::Truncated},
    };
    for (const auto& c : cases) {
        RgbImage image;
        image.width = 77;
        const ImageReadStatus status = decodeBmpFile(c.file.data(), c.file.size(), &image);
        EXPECT_EQ(status.failure, c.expected) << c.name << ": " << status.reason;
        EXPECT_NE(std::string(status.reason), "") << c.name;
        EXPECT_EQ(image.width, 77) << c.name << ": a refused file leaves the image as it was";
    }
}

TEST(BmpDecoder, StreamsThatWanderOffTheImageStayInside) {
    const uint8_t r = index('r');
    // Deltas and runs far past the right edge and the last row: read, nothing drawn there.
    const Bytes stream = {0, 2, 255, 0, 200, r, 0, 2, 0, 255, 255, r, 0, 2, 255, 255, 0, 0, 0, 1};
    Bmp s;
    s.compression = 1;
    s.pixels = stream;
    const Bytes file = bmpFile(s);
    RgbImage image;
    ASSERT_TRUE(decodeBmpFile(file.data(), file.size(), &image).ok());
    EXPECT_EQ(letters(image), "\nkkkk\nkkkk\nkkkk");
}

}  // namespace
