// DIBs: every depth, orientation and header size through CreateDIBitmap and back through
// GetDIBits; run-length streams; DIB sections; and hostile headers that must fail cleanly.
#include <gtest/gtest.h>
#include <algorithm>
#include <climits>
#include "dib_builder.h"
#include "pixel_grid.h"

using namespace gdi_test;

namespace {

// Parameter names for gtest, such as 8bpp_bottomup_header40 or 8bpp_bottomup_header40_used5.
std::string specName(const DibSpec& s) {
    return std::to_string(s.bitCount) + "bpp_" + (s.topDown ? "topdown" : "bottomup") + "_header" +
           std::to_string(s.headerSize) + (s.colorsUsed ? "_used" + std::to_string(s.colorsUsed) : "");
}

// Covers every depth, orientation and header size, except the core header for top-down images
// (dibHeader writes no sign there) and for 16 and 32 bits. That is 48 combinations less 8, or 40
// specs, plus two with short colour tables.
std::vector<DibSpec> roundTripSpecs() {
    std::vector<DibSpec> specs;
    for (int bits : {1, 4, 8, 16, 24, 32})
        for (bool topDown : {false, true})
            for (DWORD header : {12u, 40u, 108u, 124u}) {
                if (header == 12 && (topDown || bits == 16 || bits == 32)) continue;
                specs.push_back(DibSpec{5, 3, bits, topDown, header});
            }
    // 7 pixels at 8 bits take 7 bytes padded to 8, with a 5-colour table.
    specs.push_back(DibSpec{7, 2, 8, false, 40, BI_RGB, 5});
    // 9 pixels at 4 bits are 36 bits padded to 8 bytes, top-down, with a 3-entry table.
    specs.push_back(DibSpec{9, 2, 4, true, 40, BI_RGB, 3});
    return specs;
}

class DibRoundTrip : public testing::TestWithParam<DibSpec> {};

// Builds the picture, checks every pixel through a memory DC, then reads the bitmap back with
// GetDIBits in the same layout and compares bytes, header and table.
TEST_P(DibRoundTrip, CreateDIBitmapShowsThePictureAndGetDIBitsGivesTheSameBytes) {
    const DibSpec& s = GetParam();
    DibBytes dib = testDib(s);
    Canvas screen(1, 1);
    HBITMAP bm = CreateDIBitmap(screen.dc(), dib.header(), CBM_INIT, dib.bits.data(), dib.bmi(), DIB_RGB_COLORS);
    ASSERT_NE(bm, nullptr) << specName(s);

    // The bitmap is selected only for the pixel reads and deselected before GetDIBits.
    HDC mem = CreateCompatibleDC(screen.dc());
    HGDIOBJ old = SelectObject(mem, bm);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            ASSERT_EQ(GetPixel(mem, x, y), expectedPixel(s, x, y)) << specName(s) << " at " << x << "," << y;
    SelectObject(mem, old);
    DeleteDC(mem);

    // Room for the whole table: GetDIBits reads only the header's first six fields.
    std::vector<uint8_t> info = dibHeader(s);
    size_t entrySize = s.headerSize == sizeof(BITMAPCOREHEADER) ? 3 : 4;
    // For example, a core header at 8 bits needs 12 + 3 * 256 = 780 bytes, and a 40-byte header at
    // 4 bits needs 40 + 4 * 16 = 104.
    size_t room = s.headerSize + (s.bitCount <= 8 ? entrySize << s.bitCount : 0);
    // The 0xEE fill makes any byte the call leaves unwritten differ from the expected bytes.
    info.resize(std::max(info.size(), room), 0xEE);
    // 16 spare bytes follow the image; only the image's own length is compared after the resize.
    std::vector<uint8_t> bits(dib.bits.size() + 16, 0xEE);
    int lines = GetDIBits(screen.dc(), bm, 0, s.height, bits.data(), reinterpret_cast<BITMAPINFO*>(info.data()),
                          DIB_RGB_COLORS);
    EXPECT_EQ(lines, s.height) << specName(s);
    bits.resize(dib.bits.size());
    EXPECT_EQ(bits, dib.bits) << specName(s);
    // The expected header takes the image size and a zero colour count; a core header has neither
    // field.
    if (s.headerSize != sizeof(BITMAPCOREHEADER)) {
        auto* made = reinterpret_cast<BITMAPINFOHEADER*>(dib.info.data());
        made->biSizeImage = static_cast<DWORD>(dib.bits.size());
        made->biClrUsed = 0;
    }
    // Compares only as many bytes as the built header and table, so entries past a short table go
    // unchecked.
    EXPECT_EQ(std::vector<uint8_t>(info.begin(), info.begin() + dib.info.size()), dib.info)
        << specName(s) << ": header with its image size and no colour count, colour table as made";
    // Equality means the built table was never longer than a full one.
    EXPECT_EQ(info.size(), room) << specName(s);
    DeleteObject(bm);
}

INSTANTIATE_TEST_SUITE_P(Gdi, DibRoundTrip, testing::ValuesIn(roundTripSpecs()),
                         [](const testing::TestParamInfo<DibSpec>& info) { return specName(info.param); });

// With 5-6-5 masks, 0xF800 (bytes 00 F8) is full red and 0x07E0 (bytes E0 07) is full green.
TEST(Dib, BitfieldsDecodeTheirMasks) {
    DibSpec s{2, 1, 16, true, 40, BI_BITFIELDS};
    const uint32_t masks565[3] = {0xF800, 0x07E0, 0x001F};
    DibBytes d;
    d.info = dibHeader(s, masks565);
    d.bits = {0x00, 0xF8, 0xE0, 0x07};  // pure red, pure green
    Canvas c(2, 1);
    // The call returns the number of scan lines set, here 1.
    EXPECT_EQ(SetDIBitsToDevice(c.dc(), 0, 0, 2, 1, 0, 0, 0, 1, d.bits.data(), d.bmi(), DIB_RGB_COLORS), 1);
    EXPECT_EQ(GetPixel(c.dc(), 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(c.dc(), 1, 0), RGB(0, 255, 0));
}

// The first stream line is the bottom row. The absolute run 2 3 1 is padded to an even length by
// one zero byte, 0 2 2 0 is the delta, and 0 1 ends the bitmap, so the top row stays blue.
TEST(Dib, Rle8RunsAbsoluteRunsDeltasAndLineEnds) {
    DibSpec s{6, 3, 8, false, 40, BI_RLE8, 4};
    DibBytes d;
    d.info = dibHeader(s);
    // Bottom row: 3 x index 1, absolute run 2 3 1; next row: delta (2, 0) then 2 x index 2; end.
    d.bits = {3, 1, 0, 3, 2, 3, 1, 0, 0, 0, 0, 2, 2, 0, 2, 2, 0, 1};
    // Run-length data takes its length from biSizeImage; the rle8_without_size case expects a zero
    // size to be refused.
    reinterpret_cast<BITMAPINFOHEADER*>(d.info.data())->biSizeImage = (DWORD)d.bits.size();
    Canvas c(6, 3, RGB(0, 0, 255));
    EXPECT_EQ(SetDIBitsToDevice(c.dc(), 0, 0, 6, 3, 0, 0, 0, 3, d.bits.data(), d.bmi(), DIB_RGB_COLORS), 3);
    std::map<COLORREF, char> legend{{tableColor(1), '1'}, {tableColor(2), '2'}, {tableColor(3), '3'}, {RGB(0, 0, 255), '.'}};
    EXPECT_EQ(c.grid(legend), rows({"......",
                                    "..22..",
                                    "111231"}))
        << "pixels a stream skips are left alone";
}

// 3 0x12 paints three pixels alternating nibbles 1 and 2. 0 3 is an absolute run of nibbles 3 0 1
// in two bytes, with the last nibble unused. 0 1 ends the stream.
TEST(Dib, Rle4PacksTwoPixelsPerByte) {
    DibSpec s{6, 1, 4, false, 40, BI_RLE4, 4};
    DibBytes d;
    d.info = dibHeader(s);
    d.bits = {3, 0x12, 0, 3, 0x30, 0x10, 0, 1};  // 1 2 1, then absolute 3 0 1
    reinterpret_cast<BITMAPINFOHEADER*>(d.info.data())->biSizeImage = (DWORD)d.bits.size();
    Canvas c(6, 1);
    SetDIBitsToDevice(c.dc(), 0, 0, 6, 1, 0, 0, 0, 1, d.bits.data(), d.bmi(), DIB_RGB_COLORS);
    std::map<COLORREF, char> legend{{tableColor(0), '0'}, {tableColor(1), '1'}, {tableColor(2), '2'}, {tableColor(3), '3'}};
    EXPECT_EQ(c.grid(legend), rows({"121301"}));
}

// With no bits buffer, GetDIBits only fills the header: 7 x 4 pixels at 4 bytes each give 112.
TEST(Dib, GetDIBitsWithoutBitsDescribesTheBitmap) {
    HBITMAP bm = CreateBitmap(7, 4, 1, 32, nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    Canvas screen(1, 1);
    EXPECT_NE(GetDIBits(screen.dc(), bm, 0, 4, nullptr, &info, DIB_RGB_COLORS), 0);
    EXPECT_EQ(info.bmiHeader.biWidth, 7);
    EXPECT_EQ(info.bmiHeader.biHeight, 4);
    EXPECT_EQ(info.bmiHeader.biBitCount, 32);
    EXPECT_EQ(info.bmiHeader.biSizeImage, 7u * 4 * 4);
    DeleteObject(bm);
}

// Each row is 3 x 3 = 9 bytes padded to 12, so two rows fill 24 bytes and the 18 is rewritten to
// 24.
TEST(Dib, GetDIBitsIntoAnUnpaddedImageSizeStillWritesPaddedRows) {
    // A 3 x 2 24-bit header saying 18 bytes: rows are 12 bytes all the same.
    Canvas c(3, 2, RGB(10, 20, 30));
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{40, 3, 2, 1, 24, BI_RGB, 18, 1, 1, 0, 0};
    std::vector<uint8_t> bits(24, 0);
    SelectObject(c.dc(), GetStockObject(BLACK_PEN));
    // The canvas's bitmap is read while still selected in its DC.
    HGDIOBJ bm = GetCurrentObject(c.dc(), OBJ_BITMAP);
    EXPECT_EQ(GetDIBits(c.dc(), static_cast<HBITMAP>(bm), 0, 2, bits.data(), &info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(info.bmiHeader.biSizeImage, 24u);
    // Byte 9 is row padding; bytes 12 and 14 are the blue and red of the second row's first pixel.
    EXPECT_EQ(bits[9], 0) << "padding";
    EXPECT_EQ(bits[12], 30);
    EXPECT_EQ(bits[14], 10);
}

// The header asks for 16 colours, 7 of them important, and the table is prefilled with 0xAB. All
// 256 entries must come back with a zero fourth byte and biClrUsed must be 0. bits[0] must index
// red in that table.
TEST(Dib, EightBitReadBackOfAColourBitmapGivesTheWholeDefaultTableWhateverTheCallersCount) {
    Canvas c(2, 1, RGB(255, 0, 0));
    std::vector<uint8_t> info = dibHeader(DibSpec{2, 1, 8, false, 40, BI_RGB, 16});
    info.resize(40 + 256 * 4, 0xAB);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    header->biClrImportant = 7;
    std::vector<uint8_t> bits(4, 0);
    EXPECT_EQ(1, GetDIBits(c.dc(), static_cast<HBITMAP>(GetCurrentObject(c.dc(), OBJ_BITMAP)), 0, 1, bits.data(),
                           reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS));
    EXPECT_EQ(header->biClrUsed, 0u) << "the count is output only";
    const RGBQUAD* table = reinterpret_cast<const RGBQUAD*>(info.data() + 40);
    int written = 0;
    for (int i = 0; i < 256; ++i) written += table[i].rgbReserved == 0;
    EXPECT_EQ(written, 256) << "every entry of the table written";
    const RGBQUAD& chosen = table[bits[0]];
    EXPECT_EQ(RGB(chosen.rgbRed, chosen.rgbGreen, chosen.rgbBlue), RGB(255, 0, 0)) << "found in the full table";
}

// A negative height puts row 0 first in memory. 0x00112233 is stored as bytes 33 22 11, which read
// as blue 0x33, green 0x22, red 0x11. FillRect {0, 1, 2, 2} covers px[4] and px[5] in row 1 and
// leaves px[6] zero.
TEST(Dib, TopDown32BitSectionSharesItsMemoryWithDrawing) {
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{40, 4, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(section, nullptr);
    ASSERT_NE(bits, nullptr);
    auto* px = static_cast<uint32_t*>(bits);
    px[1] = 0x00112233;  // row 0, column 1
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, section);
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0x11, 0x22, 0x33));
    RECT r{0, 1, 2, 2};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(px[4] & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(px[6] & 0xFFFFFF, 0u);
    // The DIBSECTION reports the same bits pointer and keeps the negative height.
    DIBSECTION ds{};
    EXPECT_EQ(GetObjectA(section, sizeof ds, &ds), (int)sizeof ds);
    EXPECT_EQ(ds.dsBm.bmBits, bits);
    EXPECT_EQ(ds.dsBmih.biHeight, -2);
    DeleteDC(dc);
    DeleteObject(section);
}

// Bottom-up at 4 bytes a row: idx[0] is the bottom row (y 1) and idx[4] the top row. A brush of
// table colour 3 stores index 3.
TEST(Dib, EightBitBottomUpSectionKeepsIndicesInItsMemory) {
    std::vector<uint8_t> info = dibHeader(DibSpec{4, 2, 8, false, 40, BI_RGB, 4});
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &bits,
                                       nullptr, 0);
    ASSERT_NE(section, nullptr);
    auto* idx = static_cast<uint8_t*>(bits);
    idx[0] = 2;  // bottom row, first pixel
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, section);
    EXPECT_EQ(GetPixel(dc, 0, 1), tableColor(2));
    HBRUSH b = CreateSolidBrush(tableColor(3));
    RECT r{0, 0, 4, 1};
    FillRect(dc, &r, b);
    EXPECT_EQ(idx[4], 3) << "top row stored second";
    EXPECT_EQ(idx[0], 2);
    DeleteObject(b);
    DeleteDC(dc);
    DeleteObject(section);
}

// Source y counts from the bottom, so rows 0 and 1 from the bottom of a 4-row picture are rows 3
// and 2. Destination row 0 gets picture row 2, and (1, 1) gets (2, 3). Column 2 lies outside the 2
// x 2 copy and stays blue.
TEST(Dib, SetDIBitsToDeviceMeasuresTheSourceFromTheLowerLeftOfABottomUpDib) {
    DibSpec s{4, 4, 24, false, 40};
    DibBytes d = testDib(s);
    Canvas c(4, 4, RGB(0, 0, 255));
    // Source rectangle: 2 x 2 at x 1, y 0 from the bottom -> picture rows 2 and 3.
    SetDIBitsToDevice(c.dc(), 0, 0, 2, 2, 1, 0, 0, 4, d.bits.data(), d.bmi(), DIB_RGB_COLORS);
    EXPECT_EQ(GetPixel(c.dc(), 0, 0), expectedPixel(s, 1, 2));
    EXPECT_EQ(GetPixel(c.dc(), 1, 1), expectedPixel(s, 2, 3));
    EXPECT_EQ(GetPixel(c.dc(), 2, 0), RGB(0, 0, 255));
}

// Top-down rows of 2 indices padded to 4 bytes. Each index becomes a 2 x 2 block, and the call
// returns 2 source lines.
TEST(Dib, StretchDIBitsEnlargesByNearestNeighbour) {
    DibSpec s{2, 2, 8, true, 40, BI_RGB, 4};
    DibBytes d;
    d.info = dibHeader(s);
    d.bits = {0, 1, 0, 0, 2, 3, 0, 0};
    Canvas c(4, 4);
    EXPECT_EQ(StretchDIBits(c.dc(), 0, 0, 4, 4, 0, 0, 2, 2, d.bits.data(), d.bmi(), DIB_RGB_COLORS, SRCCOPY), 2);
    std::map<COLORREF, char> legend{{tableColor(0), '0'}, {tableColor(1), '1'}, {tableColor(2), '2'}, {tableColor(3), '3'}};
    EXPECT_EQ(c.grid(legend), rows({"0011", "0011", "2233", "2233"}));
}

// ---- Hostile input ---------------------------------------------------------

struct HostileCase {
    // name labels the test; spoil turns a sound 4 x 4 8-bit header into the case's bad one.
    const char* name;
    void (*spoil)(BITMAPINFOHEADER& h);
};

// Tests named by their case, not by the bytes of the case.
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

class HostileHeaders : public testing::TestWithParam<HostileCase> {};

// CreateDIBitmap, SetDIBitsToDevice, StretchDIBits and CreateDIBSection must all refuse the same
// spoiled header.
TEST_P(HostileHeaders, FailWithoutReadingOutOfBounds) {
    const HostileCase& hc = GetParam();
    DibSpec s{4, 4, 8, false, 40};
    DibBytes d = testDib(s);
    hc.spoil(*reinterpret_cast<BITMAPINFOHEADER*>(d.info.data()));
    // The buffers are exactly as long as a sound header would need, so ASan sees any overrun.
    Canvas c(4, 4);
    HBITMAP bm = CreateDIBitmap(c.dc(), d.header(), CBM_INIT, d.bits.data(), d.bmi(), DIB_RGB_COLORS);
    EXPECT_EQ(bm, nullptr) << hc.name;
    // Deletes only if the expectation above failed, so a wrongly accepted header leaks no bitmap.
    if (bm) DeleteObject(bm);
    EXPECT_EQ(SetDIBitsToDevice(c.dc(), 0, 0, 4, 4, 0, 0, 0, 4, d.bits.data(), d.bmi(), DIB_RGB_COLORS), 0) << hc.name;
    EXPECT_EQ(StretchDIBits(c.dc(), 0, 0, 4, 4, 0, 0, 4, 4, d.bits.data(), d.bmi(), DIB_RGB_COLORS, SRCCOPY), 0)
        << hc.name;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(c.dc(), d.bmi(), DIB_RGB_COLORS, &bits, nullptr, 0);
    EXPECT_EQ(section, nullptr) << hc.name;
    // The bits pointer must still be null after the refusal.
    EXPECT_EQ(bits, nullptr) << hc.name;
}

// 65536 x 65536 is 2^32 pixels, which overflows a 32-bit count.
INSTANTIATE_TEST_SUITE_P(
    Gdi, HostileHeaders,
    testing::Values(
        HostileCase{"size_zero", [](BITMAPINFOHEADER& h) { h.biSize = 0; }},
        HostileCase{"size_39", [](BITMAPINFOHEADER& h) { h.biSize = 39; }},
        HostileCase{"size_huge", [](BITMAPINFOHEADER& h) { h.biSize = 0xFFFFFFF0u; }},
        HostileCase{"width_zero", [](BITMAPINFOHEADER& h) { h.biWidth = 0; }},
        HostileCase{"width_negative", [](BITMAPINFOHEADER& h) { h.biWidth = -4; }},
        HostileCase{"width_huge", [](BITMAPINFOHEADER& h) { h.biWidth = INT_MAX; }},
        HostileCase{"height_zero", [](BITMAPINFOHEADER& h) { h.biHeight = 0; }},
        HostileCase{"height_most_negative", [](BITMAPINFOHEADER& h) { h.biHeight = INT_MIN; }},
        HostileCase{"area_overflows", [](BITMAPINFOHEADER& h) { h.biWidth = 65536; h.biHeight = 65536; }},
        HostileCase{"planes_two", [](BITMAPINFOHEADER& h) { h.biPlanes = 2; }},
        HostileCase{"depth_zero", [](BITMAPINFOHEADER& h) { h.biBitCount = 0; }},
        HostileCase{"depth_three", [](BITMAPINFOHEADER& h) { h.biBitCount = 3; }},
        HostileCase{"depth_64", [](BITMAPINFOHEADER& h) { h.biBitCount = 64; }},
        HostileCase{"colours_beyond_table", [](BITMAPINFOHEADER& h) { h.biClrUsed = 257; }},
        HostileCase{"colours_huge", [](BITMAPINFOHEADER& h) { h.biClrUsed = 0xFFFFFFFFu; }},
        HostileCase{"compression_unknown", [](BITMAPINFOHEADER& h) { h.biCompression = 7; }},
        HostileCase{"compression_jpeg", [](BITMAPINFOHEADER& h) { h.biCompression = BI_JPEG; }},
        HostileCase{"rle8_without_size", [](BITMAPINFOHEADER& h) { h.biCompression = BI_RLE8; h.biSizeImage = 0; }},
        HostileCase{"rle8_top_down", [](BITMAPINFOHEADER& h) { h.biCompression = BI_RLE8; h.biSizeImage = 4; h.biHeight = -4; }},
        HostileCase{"rle4_at_8_bits", [](BITMAPINFOHEADER& h) { h.biCompression = BI_RLE4; h.biSizeImage = 4; }},
        HostileCase{"bitfields_at_8_bits", [](BITMAPINFOHEADER& h) { h.biCompression = BI_BITFIELDS; }}),
    [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// Each stream ends before data it announces: an absolute run of 200 with 3 bytes left, a delta
// missing one of its two bytes, and a run of 3 with 2 left.
TEST(HostileRle, StreamsThatRunPastTheirEndFail) {
    struct StreamCase {
        const char* name;
        std::vector<uint8_t> stream;
    };
    const StreamCase cases[] = {
        {"absolute run longer than the stream", {0, 200, 1, 2, 3}},
        {"delta cut short", {2, 1, 0, 2, 5}},
        {"absolute run of the last bytes", {0, 3, 1, 2}},
    };
    for (const StreamCase& sc : cases) {
        DibSpec s{4, 4, 8, false, 40, BI_RLE8};
        std::vector<uint8_t> info = dibHeader(s);
        // The exact stream length, so the decoder's bound is the real end of the buffer.
        reinterpret_cast<BITMAPINFOHEADER*>(info.data())->biSizeImage = (DWORD)sc.stream.size();
        auto* bmi = reinterpret_cast<const BITMAPINFO*>(info.data());
        std::vector<uint8_t> stream = sc.stream;  // exactly sized for ASan
        Canvas c(4, 4);
        HBITMAP bm = CreateDIBitmap(c.dc(), &bmi->bmiHeader, CBM_INIT, stream.data(), bmi, DIB_RGB_COLORS);
        EXPECT_EQ(bm, nullptr) << sc.name;
        if (bm) DeleteObject(bm);
    }
}

// A run of 255 on a 2-pixel row, a delta of (255, 255) and a run of 9 all reach past the 2 x 2
// image. They are cut off, and the bitmap is still made.
TEST(HostileRle, RunsAndDeltasBeyondTheImageAreCutOff) {
    DibSpec s{2, 2, 8, false, 40, BI_RLE8, 4};
    std::vector<uint8_t> info = dibHeader(s);
    std::vector<uint8_t> stream = {255, 1, 0, 2, 255, 255, 9, 2, 0, 1};
    reinterpret_cast<BITMAPINFOHEADER*>(info.data())->biSizeImage = (DWORD)stream.size();
    auto* bmi = reinterpret_cast<const BITMAPINFO*>(info.data());
    Canvas c(2, 2);
    HBITMAP bm = CreateDIBitmap(c.dc(), &bmi->bmiHeader, CBM_INIT, stream.data(), bmi, DIB_RGB_COLORS);
    ASSERT_NE(bm, nullptr);
    DeleteObject(bm);
}

// GetDIBits refuses RLE8 as an output format and refuses a 41-byte header size.
TEST(HostileRle, GetDIBitsRefusesRunLengthOutput) {
    HBITMAP bm = CreateBitmap(2, 2, 1, 32, nullptr);
    std::vector<uint8_t> info = dibHeader(DibSpec{2, 2, 8, false, 40, BI_RLE8});
    std::vector<uint8_t> bits(64);
    EXPECT_EQ(GetDIBits(nullptr, bm, 0, 2, bits.data(), reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS), 0);
    info = dibHeader(DibSpec{2, 2, 8, false, 41});
    EXPECT_EQ(GetDIBits(nullptr, bm, 0, 2, bits.data(), reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS), 0);
    DeleteObject(bm);
}

}  // namespace

namespace {

TEST(HostileCounts, LineCountsBeyondTheImageReadAndWriteOnlyItsRows) {
    DibSpec s{4, 3, 24, false, 40};
    DibBytes d = testDib(s);  // exactly three rows
    Canvas c(4, 3);
    EXPECT_EQ(SetDIBitsToDevice(c.dc(), 0, 0, 4, 3, 0, 0, 0, 1000, d.bits.data(), d.bmi(), DIB_RGB_COLORS), 3);
    EXPECT_EQ(GetPixel(c.dc(), 3, 2), expectedPixel(s, 3, 2));
    EXPECT_EQ(SetDIBitsToDevice(c.dc(), 0, 0, 4, 3, 0, 0, 5, 2, d.bits.data(), d.bmi(), DIB_RGB_COLORS), 0);
    HBITMAP bm = CreateBitmap(4, 3, 1, 32, nullptr);
    EXPECT_EQ(SetDIBits(c.dc(), bm, 0, 0x7FFFFFFF, d.bits.data(), d.bmi(), DIB_RGB_COLORS), 3);
    std::vector<uint8_t> out(d.bits.size());
    std::vector<uint8_t> info = dibHeader(s);
    EXPECT_EQ(GetDIBits(c.dc(), bm, 0, 1000, out.data(), reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS), 3);
    EXPECT_EQ(out, d.bits);
    EXPECT_EQ(GetDIBits(c.dc(), bm, 3, 1, out.data(), reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS), 0);
    DeleteObject(bm);
}

}  // namespace
