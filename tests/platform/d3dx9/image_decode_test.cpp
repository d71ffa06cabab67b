// Every layout of every image format decodes to the same picture; hostile headers fail.
#include <gtest/gtest.h>
#include <zlib.h>

#include "image_test_files.h"

namespace {

using namespace imagetest;

// kPicture uses five letters, indices 0 to 4, in rows that all differ, so it fits 4- and 8-bit
// palettes and shows any row or column swap.
const Grid kPicture = {"rgbw", "kwbr", "bbgg"};
// kTwoColours uses only indices 0 and 1, for a 1-bit palette. Its width of 9 makes each 1-bit row
// spill one bit into a second byte.
const Grid kTwoColours = {"rgrgrgrgr", "ggrrggrrg"};
// kFourColours uses indices 0 to 3, the most a 2-bit palette holds.
const Grid kFourColours = {"rgbw", "wbgr"};
// kWithAlpha adds '.' and 'h', so it serves the formats that carry alpha.
const Grid kWithAlpha = {"rg.h", "h.bw"};

// A decode case holds the file bytes, the grid they must decode to, and the file and pixel formats
// the decoder must report.
struct DecodeCase {
    const char* name;
    Bytes file;
    Grid expected;
    uint32_t fileFormat;
    uint32_t pixelFormat;
};

// Tests named by their case, not by the bytes of the case.
void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }

// The masks fill masks[0] onward in order, which packMasked reads as red, green, blue, alpha. Any
// mask not given stays 0, and packMasked skips it.
BmpLayout bmp(uint32_t bits, uint32_t compression = 0, uint32_t header = 40, bool topDown = false,
              std::initializer_list<uint32_t> masks = {}) {
    BmpLayout l;
    l.bitCount = bits;
    l.compression = compression;
    l.headerSize = header;
    l.topDown = topDown;
    int i = 0;
    for (uint32_t m : masks) l.masks[i++] = m;
    return l;
}

TgaLayout tga(uint32_t type, uint32_t depth, bool topDown = false, bool rightToLeft = false) {
    TgaLayout l;
    l.type = type;
    l.depth = depth;
    l.topDown = topDown;
    l.rightToLeft = rightToLeft;
    return l;
}

// Two 4x4 DXT blocks side by side: left red / green halves, right blue / transparent.
Bytes dxt(uint32_t fourCC) {
    // The header is for 8 x 4 pixels with the FOURCC pixel-format flag. Two blocks follow, left
    // first, of 8 bytes each for DXT1 and 16 for the others.
    Bytes b = ddsHeader(8, 4, 0x4, fourCC, 0, nullptr);
    auto colour = [&](uint16_t c0, uint16_t c1, uint32_t bits) { put16(b, c0), put16(b, c1), put32(b, bits); };
    // rows 0-1 use colour 0, rows 2-3 colour 1
    const uint32_t halves = 0x55550000;
    if (fourCC == image::kDxt1) {
        colour(0xF800, 0x07E0, halves);
        colour(0x0000, 0x001F, 0x5555FFFF);  // three-colour mode: index 3 transparent, 1 blue
        return b;
    }
    // DXT3 alpha uses 4 bits per pixel, 2 bytes per row, so the first four bytes hold rows 0-1 and
    // the last four rows 2-3.
    auto alphaExplicit = [&](uint8_t top, uint8_t bottom) {
        for (int i = 0; i < 8; ++i) b.push_back(i < 4 ? top : bottom);
    };
    auto alphaInterpolated = [&](uint8_t top, uint8_t bottom) {
        // a0 = top, a1 = bottom; rows 0-1 index 0, rows 2-3 index 1
        b.push_back(top), b.push_back(bottom);
        // The 48 index bits give 3 bits to each pixel. Pixel i gets index 1 by setting bit 3 * i
        // for pixels 8-15 (rows 2-3), while rows 0-1 keep index 0. The six bytes are pushed low
        // first.
        uint64_t bits = 0;
        for (int i = 8; i < 16; ++i) bits |= uint64_t(1) << (3 * i);
        for (int i = 0; i < 6; ++i) b.push_back(uint8_t(bits >> (8 * i)));
    };
    bool explicitAlpha = fourCC == image::kDxt3;
    // In the left block, DXT3 alpha is 0xFF throughout. For DXT5, rows 0-1 get 255 and rows 2-3
    // get 254, which still reads as opaque because GivesThePicture matches within 1.
    if (explicitAlpha) alphaExplicit(0xFF, 0xFF); else alphaInterpolated(255, 254);
    colour(0xF800, 0x07E0, halves);
    // In the right block, alpha is 0 for rows 0-1 and 255 for rows 2-3. Over colour 0, black, the
    // top becomes '.'; the bottom becomes opaque blue.
    if (explicitAlpha) alphaExplicit(0x00, 0xFF); else alphaInterpolated(0, 255);
    colour(0x0000, 0x001F, halves);  // black under the transparent rows
    return b;
}

Bytes dds32() {
    // The masks are in red, green, blue, alpha order. Each pixel is a little-endian 0xAARRGGBB, so
    // its bytes are written as B, G, R, A.
    const uint32_t masks[4] = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    Bytes b = ddsHeader(4, 2, 0x41, 0, 32, masks);
    for (const std::string& row : kWithAlpha)
        for (char c : row) {
            const uint8_t* p = colourOf(c);
            b.insert(b.end(), {p[2], p[1], p[0], p[3]});
        }
    return b;
}

Bytes png(const Grid& grid, bool palette) {
    Bytes pixels, colourMap;
    // The colour map is kColours as RGBA entries, so a palette index is the letter's place in
    // kLetters.
    for (const auto& c : kColours) colourMap.insert(colourMap.end(), c, c + 4);
    for (const std::string& row : grid)
        for (char c : row) {
            if (palette)
                pixels.push_back(uint8_t(indexOf(c)));
            else
                pixels.insert(pixels.end(), colourOf(c), colourOf(c) + 4);
        }
    return encodePng(uint32_t(grid[0].size()), uint32_t(grid.size()), pixels, palette ? &colourMap : nullptr);
}

// 8 x 8 blocks of each letter keep the colours clean after compression.
Bytes jpeg(const Grid& grid, bool grey) {
    // Width and height are 8 times the grid's. Pixel (x, y) takes the letter at grid row y / 8,
    // column x / 8, and copies the first components bytes of its RGBA. For grey that is only red,
    // 255 for w and 0 for k.
    int components = grey ? 1 : 3;
    return encodeJpeg(uint32_t(grid[0].size() * 8), uint32_t(grid.size() * 8), components, false,
                      [&](uint32_t y, uint8_t* row) {
                          const std::string& r = grid[y / 8];
                          for (size_t x = 0; x < r.size() * 8; ++x)
                              for (int k = 0; k < components; ++k) row[x * components + k] = colourOf(r[x / 8])[k];
                      });
}

// Each letter repeats s times across and each row s times down, so 4 x 3 at s = 3 becomes 12 x 9.
// That gives runs long enough for TGA run packets.
Grid scaled(const Grid& g, int s) {
    Grid out;
    for (const std::string& row : g) {
        std::string r;
        for (char c : row) r += std::string(size_t(s), c);
        for (int i = 0; i < s; ++i) out.push_back(r);
    }
    return out;
}

std::vector<DecodeCase> cases() {
    using namespace image;
    // The expected pixel format follows how each file stores pixels. Palette BMP and TGA files
    // report kP8, the palette PNG reports kA8R8G8B8, and 8- and 16-bit PPM both report kX8R8G8B8.
    return {
        {"bmp_1bit", makeBmp(kTwoColours, bmp(1)), kTwoColours, kBmp, kP8},
        {"bmp_2bit", makeBmp(kFourColours, bmp(2)), kFourColours, kBmp, kP8},
        {"bmp_4bit", makeBmp(kPicture, bmp(4)), kPicture, kBmp, kP8},
        {"bmp_8bit", makeBmp(kPicture, bmp(8)), kPicture, kBmp, kP8},
        {"bmp_8bit_core_header", makeBmp(kPicture, bmp(8, 0, 12)), kPicture, kBmp, kP8},
        {"bmp_rle8", makeBmp(kPicture, bmp(8, 1)), kPicture, kBmp, kP8},
        {"bmp_rle4", makeBmp(kPicture, bmp(4, 2)), kPicture, kBmp, kP8},
        {"bmp_rle8_top_down", makeBmp(kPicture, bmp(8, 1, 40, true)), kPicture, kBmp, kP8},
        {"bmp_16bit_555", makeBmp(kPicture, bmp(16, 0, 40, false, {0x7C00, 0x3E0, 0x1F})), kPicture, kBmp, kX1R5G5B5},
        {"bmp_16bit_565_bitfields", makeBmp(kPicture, bmp(16, 3, 40, false, {0xF800, 0x7E0, 0x1F})), kPicture, kBmp, kR5G6B5},
        {"bmp_24bit", makeBmp(kPicture, bmp(24)), kPicture, kBmp, kR8G8B8},
        {"bmp_24bit_top_down", makeBmp(kPicture, bmp(24, 0, 40, true)), kPicture, kBmp, kR8G8B8},
        {"bmp_24bit_core_header", makeBmp(kPicture, bmp(24, 0, 12)), kPicture, kBmp, kR8G8B8},
        {"bmp_24bit_os2_header", makeBmp(kPicture, bmp(24, 0, 64)), kPicture, kBmp, kR8G8B8},
        {"bmp_32bit", makeBmp(kPicture, bmp(32, 0, 40, false, {0xFF0000, 0xFF00, 0xFF})), kPicture, kBmp, kX8R8G8B8},
        {"bmp_32bit_v5_alpha", makeBmp(kWithAlpha, bmp(32, 3, 124, false, {0xFF0000, 0xFF00, 0xFF, 0xFF000000})), kWithAlpha,
         kBmp, kA8R8G8B8},
        {"bmp_32bit_v4_bgra_masks", makeBmp(kWithAlpha, bmp(32, 3, 108, true, {0xFF, 0xFF00, 0xFF0000, 0xFF000000})), kWithAlpha,
         kBmp, kA8R8G8B8},
        {"tga_24bit", makeTga(kPicture, tga(2, 24)), kPicture, kTga, kR8G8B8},
        {"tga_32bit_top_left", makeTga(kWithAlpha, tga(2, 32, true)), kWithAlpha, kTga, kA8R8G8B8},
        {"tga_24bit_right_to_left", makeTga(kPicture, tga(2, 24, false, true)), kPicture, kTga, kR8G8B8},
        {"tga_rle_24bit", makeTga(scaled(kPicture, 3), tga(10, 24)), scaled(kPicture, 3), kTga, kR8G8B8},
        {"tga_rle_32bit_top_left", makeTga(scaled(kWithAlpha, 2), tga(10, 32, true)), scaled(kWithAlpha, 2), kTga, kA8R8G8B8},
        {"tga_colour_mapped", makeTga(kWithAlpha, tga(1, 8)), kWithAlpha, kTga, kP8},
        {"tga_colour_mapped_rle", makeTga(kWithAlpha, tga(9, 8, true)), kWithAlpha, kTga, kP8},
        {"tga_grey", makeTga({"wk", "kw"}, tga(3, 8)), {"wk", "kw"}, kTga, kL8},
        {"dds_dxt1", dxt(kDxt1), {"rrrr....", "rrrr....", "ggggbbbb", "ggggbbbb"}, kDds, kDxt1},
        {"dds_dxt3", dxt(kDxt3), {"rrrr....", "rrrr....", "ggggbbbb", "ggggbbbb"}, kDds, kDxt3},
        {"dds_dxt5", dxt(kDxt5), {"rrrr....", "rrrr....", "ggggbbbb", "ggggbbbb"}, kDds, kDxt5},
        {"dds_a8r8g8b8", dds32(), kWithAlpha, kDds, kA8R8G8B8},
        {"ppm", makePnm(kPicture, true, 255), kPicture, kPpm, kX8R8G8B8},
        {"ppm_16bit", makePnm(kPicture, true, 65535), kPicture, kPpm, kX8R8G8B8},
        {"pgm", makePnm({"wk", "kw"}, false, 255), {"wk", "kw"}, kPpm, kL8},
        {"png_rgba", png(kWithAlpha, false), kWithAlpha, kPng, kA8R8G8B8},
        {"png_palette", png(kWithAlpha, true), kWithAlpha, kPng, kA8R8G8B8},
    };
}

class ImageDecode : public testing::TestWithParam<DecodeCase> {};

TEST_P(ImageDecode, GivesThePicture) {
    const DecodeCase& c = GetParam();
    image::Image img;
    ASSERT_TRUE(image::decodeImage(c.file.data(), c.file.size(), img)) << c.name;
    // Tolerance 1 accepts channel values off by one, such as the DXT5 alpha of 254.
    EXPECT_EQ(c.expected, gridOf(img, 1)) << c.name;
    EXPECT_EQ(c.fileFormat, img.fileFormat) << c.name;
    EXPECT_EQ(c.pixelFormat, img.pixelFormat) << c.name;
}

TEST_P(ImageDecode, EveryTruncationFailsOrStaysInBounds) {
    const DecodeCase& c = GetParam();
    // Every prefix is tried, from empty to one byte short. The decoder may accept a prefix, but
    // then rgba must hold exactly width x height x 4 bytes.
    for (size_t n = 0; n < c.file.size(); ++n) {
        Bytes cut(c.file.begin(), c.file.begin() + long(n));
        image::Image img;
        if (image::decodeImage(cut.data(), cut.size(), img)) {
            EXPECT_EQ(size_t(img.width) * img.height * 4, img.rgba.size());
        }
    }
}

// Test names come from case names, which gtest requires to be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Images, ImageDecode, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<DecodeCase>& i) { return std::string(i.param.name); });

// With 8 x 8 pixels per letter, kPicture becomes 32 x 24 pixels.
TEST(ImageDecodeJpeg, ColourAndGreyFilesGiveTheirBlocks) {
    image::Image img;
    Bytes colour = jpeg(kPicture, false);
    ASSERT_TRUE(image::decodeImage(colour.data(), colour.size(), img));
    EXPECT_EQ(image::kJpg, img.fileFormat);
    EXPECT_EQ(32u, img.width);
    // block centres keep their colours within the compression's error
    Grid centres;
    // The centre pixel of each 8 x 8 block, (bx * 8 + 4, by * 8 + 4), is copied into a 1 x 1
    // image. gridOf then names it within 8 per channel, rebuilding the 4 x 3 grid.
    for (uint32_t by = 0; by < 3; ++by) {
        std::string row;
        for (uint32_t bx = 0; bx < 4; ++bx) {
            image::Image one;
            allocate(one, 1, 1);
            std::memcpy(one.rgba.data(), img.pixel(bx * 8 + 4, by * 8 + 4), 4);
            row += gridOf(one, 8)[0];
        }
        centres.push_back(row);
    }
    EXPECT_EQ(kPicture, centres);
    // This grey file is 16 x 8: a white block, then a black one. Byte 1 of pixel (4, 4) must be
    // near 255, and of (12, 4) near 0.
    Bytes grey = jpeg({"wk"}, true);
    ASSERT_TRUE(image::decodeImage(grey.data(), grey.size(), img));
    EXPECT_EQ(image::kL8, img.pixelFormat);
    EXPECT_LE(250, img.pixel(4, 4)[1]);
    EXPECT_GE(5, img.pixel(12, 4)[1]);
}

struct HostileImage {
    const char* name;
    Bytes file;
};

// Tests named by their case, not by the bytes of the case.
void PrintTo(const HostileImage& c, std::ostream* out) { *out << c.name; }

// The file is taken by value, so each case patches its own copy. Bytes from at onward are
// overwritten, so at plus their count must stay within the file.
Bytes patched(Bytes b, size_t at, std::initializer_list<uint8_t> bytes) {
    for (uint8_t v : bytes) b[at++] = v;
    return b;
}

class HostileImageFile : public testing::TestWithParam<HostileImage> {};

TEST_P(HostileImageFile, IsRejected) {
    image::Image img;
    EXPECT_FALSE(image::decodeImage(GetParam().file.data(), GetParam().file.size(), img)) << GetParam().name;
}

std::vector<HostileImage> hostile() {
    // The BMP offsets follow makeBmp's layout: 10 pixel offset, 14 header size, 18 width, 22
    // height, 28 bit count, 30 compression, 46 colours used.
    Bytes b24 = makeBmp(kPicture, bmp(24));
    Bytes b8 = makeBmp(kPicture, bmp(8));
    Bytes rle = makeBmp(kPicture, bmp(8, 1));
    // The TGA offsets follow makeTga's layout: 2 image type, 12 width, 16 depth, 17 descriptor.
    Bytes t = makeTga(kPicture, tga(2, 24));
    // The DDS offsets follow ddsHeader's layout: 4 header size, 12 height, 84 fourCC, 88 bit
    // count, and 113 the second byte of caps2.
    Bytes d = dds32();
    Bytes dx = dxt(image::kDxt1);
    return {
        {"empty", {}},
        {"bmp_huge_width", patched(b24, 18, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"bmp_huge_height", patched(b24, 22, {0, 0, 0, 0x40})},
        {"bmp_zero_width", patched(b24, 18, {0, 0, 0, 0})},
        {"bmp_negative_width", patched(b24, 18, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"bmp_pixel_offset_beyond_file", patched(b24, 10, {0xFF, 0xFF, 0, 0})},
        {"bmp_header_size_beyond_file", patched(b24, 14, {0xFF, 0xFF, 0, 0})},
        {"bmp_header_size_too_small", patched(b24, 14, {8, 0, 0, 0})},
        {"bmp_bit_count_7", patched(b24, 28, {7, 0})},
        {"bmp_unknown_compression", patched(b24, 30, {9, 0, 0, 0})},
        {"bmp_palette_of_too_many_colours", patched(b8, 46, {0, 2, 0, 0})},
        {"bmp_palette_beyond_file", patched(b8, 46, {0xFF, 0, 0, 0})},
        {"bmp_rle_with_24_bits", patched(rle, 28, {24, 0})},
        {"bmp_rle_claiming_huge_size", patched(rle, 18, {0, 0x40, 0, 0})},
        {"bmp_rows_missing", Bytes(b24.begin(), b24.end() - 20)},
        {"tga_bad_type", patched(t, 2, {4})},
        {"tga_bad_depth", patched(t, 16, {13})},
        {"tga_rows_missing", Bytes(t.begin(), t.end() - 3)},
        {"tga_zero_width", patched(t, 12, {0, 0})},
        {"tga_interleaved", patched(t, 17, {0x40})},
        {"tga_header_only", Bytes(t.begin(), t.begin() + 18)},
        {"dds_bad_header_size", patched(d, 4, {100})},
        {"dds_unknown_fourcc", patched(dx, 84, {'D', 'X', 'T', '9'})},
        {"dds_blocks_missing", Bytes(dx.begin(), dx.end() - 1)},
        {"dds_huge_size", patched(d, 12, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"dds_cube_map", patched(d, 113, {0x02})},
        {"dds_bit_count_12", patched(d, 88, {12})},
        {"pgm_no_size", {'P', '5', '\n', '#', '\n'}},
        {"pgm_zero_maximum", {'P', '5', ' ', '1', ' ', '1', ' ', '0', '\n', 0}},
        {"pgm_maximum_beyond_16_bits", {'P', '5', ' ', '1', ' ', '1', ' ', '7', '0', '0', '0', '0', '\n', 0, 0}},
        {"ppm_pixels_missing", {'P', '6', ' ', '2', ' ', '2', ' ', '2', '5', '5', '\n', 1, 2, 3}},
        {"ppm_huge_size", {'P', '6', ' ', '9', '9', '9', '9', '9', '9', '9', '9', '9', '9', '9', ' ', '2', ' ', '2', '5', '5', '\n'}},
        {"png_truncated", [] { Bytes p = png(kPicture, false); p.resize(p.size() / 2); return p; }()},
        {"png_bad_crc", [] { Bytes p = png(kPicture, false); p[30] ^= 0xFF; return p; }()},
        {"jpeg_truncated_header", [] { Bytes j = jpeg(kPicture, false); j.resize(20); return j; }()},
        {"jpeg_size_far_beyond_its_data", [] {
             Bytes j = jpeg(kPicture, false);
             // Each baseline start-of-frame marker FF C0 is found. Bytes i + 5 and i + 7 are the
             // high bytes of height and width, so 24 becomes 0x1F18 and 32 becomes 0x1F20. The
             // scan data still describes 32 x 24.
             for (size_t i = 0; i + 9 < j.size(); ++i)
                 if (j[i] == 0xFF && j[i + 1] == 0xC0) j[i + 5] = j[i + 7] = 0x1F;  // about 7968 x 7960
             return j;
         }()},
        {"png_size_far_beyond_its_data", [] {
             Bytes p = png(kPicture, false);
             // Bytes 18 and 22 are the third bytes of the big-endian IHDR width and height,
             // turning 4 and 3 into 0x1F04 and 0x1F03.
             p[18] = p[22] = 0x1F;  // 7940 x 7939, with the header's CRC made right again
             // The CRC covers the chunk type and its 13 data bytes, 17 bytes from offset 12, and
             // is stored big-endian at 29-32. With it correct, only a size check can reject the
             // file.
             uint32_t crc = uint32_t(crc32(0, p.data() + 12, 17));
             for (int i = 0; i < 4; ++i) p[29 + i] = uint8_t(crc >> (24 - 8 * i));
             return p;
         }()},
        {"jpeg_truncated_data", [] { Bytes j = jpeg(kPicture, false); j.resize(j.size() - 40); return j; }()},
    };
}

INSTANTIATE_TEST_SUITE_P(Images, HostileImageFile, testing::ValuesIn(hostile()),
                         [](const testing::TestParamInfo<HostileImage>& i) { return std::string(i.param.name); });

}  // namespace
