// BitBlt and StretchBlt: raster operations, clipping on both sides, stretching and mirroring.
#include <gtest/gtest.h>
#include "pixel_grid.h"

using gdi_test::Canvas;
using gdi_test::rows;

namespace {

// Legend for Canvas::grid: white is '.', black 'x', and each other colour the tests paint gets one
// letter.
const std::map<COLORREF, char> kLegend{{RGB(255, 255, 255), '.'}, {RGB(0, 0, 0), 'x'}, {RGB(255, 0, 0), 'r'},
                                       {RGB(0, 0, 255), 'b'},     {RGB(0, 255, 0), 'g'}, {RGB(255, 255, 0), 'y'}};

// A 3 x 2 source: r g b / y x .
void paintSource(Canvas& src) {
    // Indexed [y][x], so row 0 is red, green, blue and row 1 is yellow, black, white.
    const COLORREF px[2][3] = {{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)},
                               {RGB(255, 255, 0), RGB(0, 0, 0), RGB(255, 255, 255)}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) SetPixel(src.dc(), x, y, px[y][x]);
}

// The 3 x 2 copy lands at (2, 1) in a 4 x 3 destination, so only source columns 0 and 1 fit. The
// third column (blue over white) falls past the right edge, and row 0 is untouched.
TEST(Blit, BitBltCopiesAndClipsTheDestination) {
    Canvas src(3, 2), dst(4, 3);
    paintSource(src);
    EXPECT_TRUE(BitBlt(dst.dc(), 2, 1, 3, 2, src.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(dst.grid(kLegend), rows({"....", "..rg", "..yx"}));
}

// Source columns -1..2 and rows 0..3 map onto destination columns and rows 1..4. Column 1 and rows
// 3 and 4 have no source pixel and keep the blue fill. Column 4 of row 1 is blue only because
// source (2, 0) is blue.
TEST(Blit, SourceRectangleOutsideTheSourceBitmapIsNeverReadAndLeavesTheDestination) {
    // Like a tile copied 30 rows taller than its bitmap, and from left of it.
    Canvas src(3, 2), dst(5, 5, RGB(0, 0, 255));
    paintSource(src);
    EXPECT_TRUE(BitBlt(dst.dc(), 1, 1, 4, 4, src.dc(), -1, 0, SRCCOPY));
    EXPECT_EQ(dst.grid(kLegend), rows({"bbbbb", "bbrgb", "bbyx.", "bbbbb", "bbbbb"}));
}

TEST(Blit, RasterOperationsCombineSourcePatternAndDestination) {
    struct RopCase {
        const char* name;
        DWORD rop;
        COLORREF expected;
    };
    const COLORREF S = 0x0F0F33, D = 0x3355F0, P = 0x00FF00;
    // Each expected value applies the operation's Boolean function bit by bit to the 0x00BBGGRR
    // values. Complements are masked with 0xFFFFFF so the top byte stays zero.
    const RopCase cases[] = {
        {"SRCCOPY", SRCCOPY, S},          {"SRCPAINT", SRCPAINT, S | D},
        {"SRCAND", SRCAND, S & D},        {"SRCINVERT", SRCINVERT, S ^ D},
        {"NOTSRCCOPY", NOTSRCCOPY, ~S & 0xFFFFFF}, {"PATCOPY", PATCOPY, P},
        {"BLACKNESS", BLACKNESS, 0},      {"WHITENESS", WHITENESS, 0xFFFFFF},
        {"PATINVERT", PATINVERT, P ^ D},  {"DSTINVERT", DSTINVERT, ~D & 0xFFFFFF},
        {"MERGECOPY", MERGECOPY, S & P},  {"SRCERASE", SRCERASE, S & ~D & 0xFFFFFF},
    };
    for (const RopCase& rc : cases) {
        // Fresh canvases for each case, so no earlier result becomes the next D.
        Canvas src(1, 1, S), dst(1, 1, D);
        HBRUSH brush = CreateSolidBrush(P);
        // Operations that use P read the brush selected into the destination DC.
        SelectObject(dst.dc(), brush);
        EXPECT_TRUE(BitBlt(dst.dc(), 0, 0, 1, 1, src.dc(), 0, 0, rc.rop)) << rc.name;
        EXPECT_EQ(GetPixel(dst.dc(), 0, 0), rc.expected) << rc.name;
        // The stock brush goes back first, so the solid brush is no longer selected when it is
        // deleted.
        SelectObject(dst.dc(), GetStockObject(WHITE_BRUSH));
        DeleteObject(brush);
    }
}

TEST(Blit, StretchBltEnlargesByNearestNeighbour) {
    Canvas src(3, 2), dst(6, 4);
    paintSource(src);
    SetStretchBltMode(dst.dc(), COLORONCOLOR);
    EXPECT_TRUE(StretchBlt(dst.dc(), 0, 0, 6, 4, src.dc(), 0, 0, 3, 2, SRCCOPY));
    EXPECT_EQ(dst.grid(kLegend), rows({"rrggbb", "rrggbb", "yyxx..", "yyxx.."}));
}

// With x 2 and width -3 the destination runs leftwards from column 2, so r g b becomes b g r.
TEST(Blit, StretchBltMirrorsWithANegativeWidth) {
    Canvas src(3, 2), dst(3, 2);
    paintSource(src);
    EXPECT_TRUE(StretchBlt(dst.dc(), 2, 0, -3, 2, src.dc(), 0, 0, 3, 2, SRCCOPY));
    EXPECT_EQ(dst.grid(kLegend), rows({"bgr", ".xy"}));
}

// Row 0 uses the default BLACKONWHITE, which ANDs each merged pair, so '. x' gives x. Row 1 uses
// COLORONCOLOR, which drops one pixel of each pair, here leaving both white.
TEST(Blit, ShrinkingAndsPixelsInBlackOnWhiteAndDropsThemInColorOnColor) {
    Canvas src(4, 1), dst(2, 2);
    SetPixel(src.dc(), 1, 0, RGB(0, 0, 0));  // . x . .
    EXPECT_EQ(GetStretchBltMode(dst.dc()), BLACKONWHITE);
    StretchBlt(dst.dc(), 0, 0, 2, 1, src.dc(), 0, 0, 4, 1, SRCCOPY);
    SetStretchBltMode(dst.dc(), COLORONCOLOR);
    StretchBlt(dst.dc(), 0, 1, 2, 1, src.dc(), 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(dst.inkGrid(), rows({"x.", ".."}));
}

// Source (1, 1) sized 3 x 2 covers columns 1..3 and rows 1..2, of which only black (1, 1) and
// white (2, 1) exist. Each becomes a 2 x 2 block, and everything mapped outside stays blue.
TEST(Blit, StretchBltClipsAnOutOfRangeSourcePerPixel) {
    Canvas src(3, 2), dst(6, 4, RGB(0, 0, 255));
    paintSource(src);
    SetStretchBltMode(dst.dc(), COLORONCOLOR);
    StretchBlt(dst.dc(), 0, 0, 6, 4, src.dc(), 1, 1, 3, 2, SRCCOPY);
    EXPECT_EQ(dst.grid(kLegend), rows({"xx..bb", "xx..bb", "bbbbbb", "bbbbbb"}));
}

// From a 1-bit source, 0 bits take the destination's text colour and 1 bits its background colour.
// Unset pixel 0 turns red and the white pixel 1 turns blue.
TEST(Blit, MonochromeSourceTakesTheDestinationsTextAndBackgroundColours) {
    HDC mono = CreateCompatibleDC(nullptr);
    HBITMAP bits = CreateCompatibleBitmap(mono, 2, 1);  // a fresh memory DC makes 1-bit bitmaps
    HGDIOBJ old = SelectObject(mono, bits);
    SetPixel(mono, 1, 0, RGB(255, 255, 255));
    Canvas dst(2, 1);
    SetTextColor(dst.dc(), RGB(255, 0, 0));
    SetBkColor(dst.dc(), RGB(0, 0, 255));
    BitBlt(dst.dc(), 0, 0, 2, 1, mono, 0, 0, SRCCOPY);
    EXPECT_EQ(dst.grid(kLegend), rows({"rb"}));
    SelectObject(mono, old);
    DeleteObject(bits);
    DeleteDC(mono);
}

// Into 1 bit, source pixels equal to the source DC's background colour become white and all others
// black. Green pixel 0 gives black and red pixel 1 gives white.
TEST(Blit, ColourIntoMonochromeMakesTheSourceBackgroundWhite) {
    Canvas src(2, 1, RGB(0, 255, 0));
    SetPixel(src.dc(), 1, 0, RGB(255, 0, 0));
    SetBkColor(src.dc(), RGB(255, 0, 0));
    HDC mono = CreateCompatibleDC(nullptr);
    HBITMAP bits = CreateCompatibleBitmap(mono, 2, 1);
    HGDIOBJ old = SelectObject(mono, bits);
    BitBlt(mono, 0, 0, 2, 1, src.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(mono, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(mono, 1, 0), RGB(255, 255, 255));
    SelectObject(mono, old);
    DeleteObject(bits);
    DeleteDC(mono);
}

// Source and destination overlap. Reading the original pixels gives r r b . as expected; copying
// left to right from pixels already written would give r r r r.
TEST(Blit, ScrollingWithinOneDcReadsTheOriginalPixels) {
    Canvas c(4, 1);
    SetPixel(c.dc(), 0, 0, RGB(255, 0, 0));
    SetPixel(c.dc(), 1, 0, RGB(0, 0, 255));
    BitBlt(c.dc(), 1, 0, 3, 1, c.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(c.grid(kLegend), rows({"rrb."}));
}

// BLACKNESS needs no source DC, but SRCCOPY fails without one. Only the first call paints pixel 0.
TEST(Blit, PatternOnlyOperationsNeedNoSource) {
    Canvas c(2, 1);
    EXPECT_TRUE(BitBlt(c.dc(), 0, 0, 1, 1, nullptr, 0, 0, BLACKNESS));
    EXPECT_FALSE(BitBlt(c.dc(), 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
    EXPECT_EQ(c.inkGrid(), rows({"x."}));
}

}  // namespace
