// Lines: every octant with the end point left out, the tie rule in both directions, dashes, mix modes, wide pens.
#include <gtest/gtest.h>
#include "pixel_grid.h"

using gdi_test::Canvas;
using gdi_test::rows;

namespace {

struct LineCase {
    const char* name;
    POINT from, to;
    std::string expected;
};

// Tests named by their case, not by the bytes of the case.
void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class LineOctants : public testing::TestWithParam<LineCase> {};

// Draws on a fresh white 7 x 7 canvas from `from` to `to`, then checks the inked pixels and that
// the current position has moved onto `to`, even though that pixel itself is left unlit.
TEST_P(LineOctants, DrawsTheNearestPixelsAndLeavesOutTheEndPoint) {
    const LineCase& c = GetParam();
    Canvas canvas(7, 7);
    // LineTo draws from the current position set here. The null argument means the previous
    // position is not asked for.
    MoveToEx(canvas.dc(), c.from.x, c.from.y, nullptr);
    EXPECT_TRUE(LineTo(canvas.dc(), c.to.x, c.to.y));
    EXPECT_EQ(canvas.inkGrid(), c.expected) << c.name;
    // The position must land on `to` in every case, including the zero-length and clipped ones, so
    // a following LineTo continues from there.
    POINT pos{};
    GetCurrentPositionEx(canvas.dc(), &pos);
    EXPECT_EQ(pos.x, c.to.x) << c.name;
    EXPECT_EQ(pos.y, c.to.y) << c.name;
}

// From the centre (3, 3) to a point three pixels along the major axis and two along the minor.
INSTANTIATE_TEST_SUITE_P(
    Gdi, LineOctants,
    testing::Values(
        LineCase{"east-south-east", {3, 3}, {6, 5},
                 rows({".......", ".......", ".......", "...x...", "....xx.", ".......", "......."})},
        LineCase{"south-south-east", {3, 3}, {5, 6},
                 rows({".......", ".......", ".......", "...x...", "....x..", "....x..", "......."})},
        LineCase{"south-south-west", {3, 3}, {1, 6},
                 rows({".......", ".......", ".......", "...x...", "..x....", "..x....", "......."})},
        LineCase{"west-south-west", {3, 3}, {0, 5},
                 rows({".......", ".......", ".......", "...x...", ".xx....", ".......", "......."})},
        LineCase{"west-north-west", {3, 3}, {0, 1},
                 rows({".......", ".......", ".xx....", "...x...", ".......", ".......", "......."})},
        LineCase{"north-north-west", {3, 3}, {1, 0},
                 rows({".......", "..x....", "..x....", "...x...", ".......", ".......", "......."})},
        LineCase{"north-north-east", {3, 3}, {5, 0},
                 rows({".......", "....x..", "....x..", "...x...", ".......", ".......", "......."})},
        LineCase{"east-north-east", {3, 3}, {6, 1},
                 rows({".......", ".......", "....xx.", "...x...", ".......", ".......", "......."})},
        LineCase{"horizontal", {1, 1}, {5, 1},
                 rows({".......", ".xxxx..", ".......", ".......", ".......", ".......", "......."})},
        LineCase{"vertical upwards", {5, 6}, {5, 2},
                 rows({".......", ".......", ".......", ".....x.", ".....x.", ".....x.", ".....x."})},
        LineCase{"diagonal", {0, 0}, {4, 4},
                 rows({"x......", ".x.....", "..x....", "...x...", ".......", ".......", "......."})},
        // Exactly half-way between two pixels the upper one (between rows) or the left one
        // (between columns) is taken, whichever way the line runs.
        LineCase{"tie going right", {0, 0}, {4, 2},
                 rows({"xx.....", "..xx...", ".......", ".......", ".......", ".......", "......."})},
        LineCase{"tie going left", {4, 2}, {0, 0},
                 rows({".x.....", "..xx...", "....x..", ".......", ".......", ".......", "......."})},
        LineCase{"tie going right and up", {0, 2}, {4, 0},
                 rows({"...x...", ".xx....", "x......", ".......", ".......", ".......", "......."})},
        LineCase{"tie going left and down", {4, 0}, {0, 2},
                 rows({"...xx..", ".xx....", ".......", ".......", ".......", ".......", "......."})},
        LineCase{"tie going down", {0, 0}, {2, 4},
                 rows({"x......", "x......", ".x.....", ".x.....", ".......", ".......", "......."})},
        LineCase{"tie going up", {2, 4}, {0, 0},
                 rows({".......", "x......", ".x.....", ".x.....", "..x....", ".......", "......."})},
        LineCase{"zero length", {2, 2}, {2, 2},
                 rows({".......", ".......", ".......", ".......", ".......", ".......", "......."})},
        LineCase{"clipped at the canvas edges", {-3, 9}, {9, -3},
                 rows({"......x", ".....x.", "....x..", "...x...", "..x....", ".x.....", "x......"})}),
    [](const testing::TestParamInfo<LineCase>& info) {
        // gtest test names may hold only letters, digits and underscores, so spaces and hyphens
        // become underscores: "east-south-east" becomes "east_south_east". Every case name must
        // stay distinct after this change.
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ' || ch == '-') ch = '_';
        return n;
    });

// Each segment leaves out its own end, but the next segment starts on that end. So only the final
// (1, 0) is skipped, and it was already drawn as the first segment's start, which closes the
// outline.
TEST(Lines, PolylineJoinsItsPointsAndLeavesOutOnlyTheLast) {
    Canvas c(6, 4);
    POINT square[] = {{1, 0}, {4, 0}, {4, 3}, {1, 3}, {1, 0}};
    EXPECT_TRUE(Polyline(c.dc(), square, 5));
    EXPECT_EQ(c.inkGrid(), rows({".xxxx.", ".x..x.", ".x..x.", ".xxxx."}));
}

// PolyPolyline strokes each figure as Polyline would, its pattern starting again,
// for solid and dotted pens, within a clip and under a mapping.
TEST(Lines, PolyPolylineDrawsEachFigureAsItsOwnPolyline) {
    // Nine points split by `counts` into four figures: a 3-point corner, two 2-point lines, and
    // the third line, which runs off both sides of the 16-wide canvas.
    const POINT points[] = {{1, 0}, {13, 0}, {13, 5}, {2, 2}, {9, 2}, {-4, 7}, {18, 4}, {3, 6}, {3, 1}};
    // The counts sum to 9, the length of `points`. The loop in the second pass walks `figure` by
    // these counts and relies on that sum.
    const DWORD counts[] = {3, 2, 2, 2};
    struct Case {
        const char* name;
        int style;
        bool clipped;
        bool mapped;
    };
    const Case cases[] = {
        {"solid", PS_SOLID, false, false},
        {"dotted", PS_DOT, false, false},
        {"clipped", PS_DOT, true, false},
        {"mapped", PS_SOLID, false, true},
    };
    // Each case is drawn twice on fresh canvases: first with one PolyPolyline call, then with one
    // Polyline per figure. The two grids must match exactly.
    for (const Case& pc : cases) {
        std::string grids[2];
        for (int way = 0; way < 2; ++way) {
            Canvas c(16, 8);
            HPEN pen = CreatePen(pc.style, 1, RGB(0, 0, 0));
            HGDIOBJ old = SelectObject(c.dc(), pen);
            // The region is created for every pass but only selected when `clipped`. It is deleted
            // after the pen is deselected.
            HRGN clip = CreateRectRgn(3, 1, 12, 7);
            if (pc.clipped) SelectClipRgn(c.dc(), clip);
            // Moving the viewport origin to (1, 1) shifts every figure one pixel right and one
            // down on the device.
            if (pc.mapped) SetViewportOrgEx(c.dc(), 1, 1, nullptr);
            if (way == 0) {
                EXPECT_TRUE(PolyPolyline(c.dc(), points, counts, 4)) << pc.name;
            } else {
                const POINT* figure = points;
                for (DWORD count : counts) {
                    Polyline(c.dc(), figure, static_cast<int>(count));
                    figure += count;
                }
            }
            // Clip and origin are reset before reading, so the grid covers device pixels 0..15 by
            // 0..7 in every case.
            SelectClipRgn(c.dc(), nullptr);
            SetViewportOrgEx(c.dc(), 0, 0, nullptr);
            grids[way] = c.grid({{RGB(255, 255, 255), '.'}, {RGB(0, 0, 0), 'x'}});
            SelectObject(c.dc(), old);
            DeleteObject(clip);
            DeleteObject(pen);
        }
        EXPECT_EQ(grids[0], grids[1]) << pc.name;
        // This catches both passes drawing nothing, which would make the equality above pass
        // trivially.
        EXPECT_NE(grids[0].find('x'), std::string::npos) << pc.name;
    }
}

// The counts {2, 1, 1} contain single-point figures. The call must fail without drawing even the
// valid first figure, as the blank grid shows. The second call fails on the null point array.
TEST(Lines, PolyPolylineRefusesFiguresOfFewerThanTwoPoints) {
    Canvas c(6, 4);
    const POINT points[] = {{0, 0}, {5, 0}, {0, 3}, {5, 3}};
    const DWORD counts[] = {2, 1, 1};
    EXPECT_FALSE(PolyPolyline(c.dc(), points, counts, 3));
    EXPECT_FALSE(PolyPolyline(c.dc(), nullptr, counts, 1));
    EXPECT_EQ(c.inkGrid(), rows({"......", "......", "......", "......"}));
}

TEST(Lines, SquareMarkerOfTheImagePane) {
    // move to (px+3, py+3), lines to the other corners and back: a closed 7 x 7 outline.
    Canvas c(9, 9);
    // With the centre at (4, 4), the corners fall on rows and columns 1 and 7, leaving a one-pixel
    // white border. The last LineTo ends on the MoveToEx point, which the first LineTo already
    // drew.
    int px = 4, py = 4;
    MoveToEx(c.dc(), px + 3, py + 3, nullptr);
    LineTo(c.dc(), px - 3, py + 3);
    LineTo(c.dc(), px - 3, py - 3);
    LineTo(c.dc(), px + 3, py - 3);
    LineTo(c.dc(), px + 3, py + 3);
    EXPECT_EQ(c.inkGrid(), rows({".........",
                                 ".xxxxxxx.",
                                 ".x.....x.",
                                 ".x.....x.",
                                 ".x.....x.",
                                 ".x.....x.",
                                 ".x.....x.",
                                 ".xxxxxxx.",
                                 "........."}));
}

// Red is the background colour the dash tests set. Any colour missing from this legend reads as
// '?', so a stray colour fails visibly instead of matching '.'.
const std::map<COLORREF, char> kDashLegend{
    {RGB(255, 255, 255), '.'}, {RGB(0, 0, 0), 'x'}, {RGB(255, 0, 0), 'r'}, {RGB(0, 0, 255), 'b'}};

// A 1-pixel PS_DOT pen here draws runs of 3 on and 3 off. Row 0 uses the default OPAQUE mode, so
// its gaps take the red background. Row 1 is transparent, so its gaps stay white. In every row the
// end point at x = 11 stays white.
TEST(Lines, DottedPenFillsItsGapsWithTheBackgroundWhenOpaque) {
    Canvas c(12, 3);
    HPEN dot = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(c.dc(), dot);
    SetBkColor(c.dc(), RGB(255, 0, 0));
    MoveToEx(c.dc(), 0, 0, nullptr);
    LineTo(c.dc(), 11, 0);
    SetBkMode(c.dc(), TRANSPARENT);
    MoveToEx(c.dc(), 0, 1, nullptr);
    LineTo(c.dc(), 11, 1);
    // The pattern runs on from one LineTo to the next; MoveToEx starts it again.
    SetBkMode(c.dc(), OPAQUE);
    // Row 2 shows that the pattern carries over between LineTo calls. The first call inks x =
    // 0..3. The second starts at x = 4, which is in the gap (r), not at a fresh dash.
    MoveToEx(c.dc(), 0, 2, nullptr);
    LineTo(c.dc(), 4, 2);
    LineTo(c.dc(), 11, 2);
    EXPECT_EQ(c.grid(kDashLegend), rows({"xxxrrrxxxrr.",
                                         "xxx...xxx...",
                                         "xxxrrrxxxrr."}));
    SelectObject(c.dc(), old);
    DeleteObject(dot);
}

// Each style draws x = 0..29 on a 31-pixel row, so x = 30 is always the unlit end. From the
// expectations: PS_DASH is 18 on and 6 off; PS_DASHDOT is 9 on, 6 off, 3 on, 6 off; PS_DASHDOTDOT
// is 9 on, then 3 off and 3 on repeated. PS_NULL leaves even the background untouched.
TEST(Lines, DashedStylesHaveTheirRunLengths) {
    struct StyleCase {
        int style;
        const char* expected;
    };
    const StyleCase cases[] = {
        {PS_DASH, "xxxxxxxxxxxxxxxxxxrrrrrrxxxxxx."},
        {PS_DASHDOT, "xxxxxxxxxrrrrrrxxxrrrrrrxxxxxx."},
        {PS_DASHDOTDOT, "xxxxxxxxxrrrxxxrrrxxxrrrxxxxxx."},
        {PS_SOLID, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx."},
        {PS_NULL, "..............................."},
    };
    for (const StyleCase& sc : cases) {
        Canvas c(31, 1);
        HPEN pen = CreatePen(sc.style, 1, RGB(0, 0, 0));
        HGDIOBJ old = SelectObject(c.dc(), pen);
        SetBkColor(c.dc(), RGB(255, 0, 0));
        MoveToEx(c.dc(), 0, 0, nullptr);
        LineTo(c.dc(), 30, 0);
        // A one-row grid is that row plus its '\n', so the expectation gets the newline appended.
        EXPECT_EQ(c.grid(kDashLegend), std::string(sc.expected) + "\n") << "style " << sc.style;
        SelectObject(c.dc(), old);
        DeleteObject(pen);
    }
}

// Only the stored pen is inspected here. A dotted pen asked for at width 2 reports PS_SOLID and
// keeps its width of 2.
TEST(Lines, StyledPensWiderThanOnePixelDrawSolid) {
    Canvas c(8, 1);
    HPEN pen = CreatePen(PS_DOT, 2, RGB(0, 0, 0));
    LOGPEN lp{};
    GetObjectA(pen, sizeof lp, &lp);
    EXPECT_EQ(lp.lopnStyle, (UINT)PS_SOLID);
    EXPECT_EQ(lp.lopnWidth.x, 2);
    DeleteObject(pen);
}

TEST(Lines, MixModesCombinePenAndDestination) {
    struct MixCase {
        int mode;
        COLORREF expected;
    };
    // These are COLORREF values. Each mix works on each byte on its own, so byte order does not
    // matter. For example, XOR gives 33^55 = 66, 33^F0 = C3, 33^0F = 3C, which is 0x66C33C.
    // MASKPENNOT gives 33 & ~55 = 22, 33 & ~F0 = 03, 33 & ~0F = 30, which is 0x220330.
    const COLORREF pen = 0x333333, dst = 0x55F00F;
    const MixCase cases[] = {
        {R2_COPYPEN, 0x333333},   {R2_NOT, 0xAA0FF0},     {R2_XORPEN, 0x66C33C}, {R2_NOTXORPEN, 0x993CC3},
        {R2_BLACK, 0x000000},     {R2_WHITE, 0xFFFFFF},   {R2_MERGEPEN, 0x77F33F}, {R2_MASKPEN, 0x113003},
        {R2_NOTCOPYPEN, 0xCCCCCC}, {R2_NOP, 0x55F00F},    {R2_MASKPENNOT, 0x220330}, {R2_MERGENOTPEN, 0xDDFCCF},
    };
    for (const MixCase& mc : cases) {
        // The 2 x 1 canvas is filled with `dst`. The line from x = 0 to x = 1 touches only pixel
        // 0, so pixel 1 must keep `dst` under every mode.
        Canvas c(2, 1, dst);
        HPEN p = CreatePen(PS_SOLID, 1, pen);
        HGDIOBJ old = SelectObject(c.dc(), p);
        SetROP2(c.dc(), mc.mode);
        MoveToEx(c.dc(), 0, 0, nullptr);
        LineTo(c.dc(), 1, 0);
        EXPECT_EQ(GetPixel(c.dc(), 0, 0), mc.expected) << "mix mode " << mc.mode;
        EXPECT_EQ(GetPixel(c.dc(), 1, 0), dst) << "mix mode " << mc.mode << " end point";
        SelectObject(c.dc(), old);
        DeleteObject(p);
    }
}

// The byte above the colour in a 32-bpp DIB is the caller's: mixes change only the colour.
TEST(Lines, MixModesKeepTheUnusedByteOfThirtyTwoBitPixels) {
    BITMAPINFO info{};
    // The fields are header size 40, width 2, height -1 (a top-down row), 1 plane, 32 bits per
    // pixel, and BI_RGB.
    info.bmiHeader = BITMAPINFOHEADER{40, 2, -1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(section, nullptr);
    // Pixels are read straight from the section memory, so the top byte that GetPixel would not
    // report can be checked.
    auto* px = static_cast<uint32_t*>(bits);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, section);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0x33, 0x33, 0x33));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    struct Case {
        int mode;
        uint32_t expected;
    } cases[] = {{R2_NOP, 0xAB55F00F}, {R2_XORPEN, 0xAB66C33C}, {R2_NOT, 0xABAA0FF0}, {R2_BLACK, 0xAB000000}};
    for (const Case& c : cases) {
        // Both pixels are reset before each mode. Otherwise XOR and NOT would act on the previous
        // mode's result.
        px[0] = px[1] = 0xAB55F00F;
        SetROP2(dc, c.mode);
        MoveToEx(dc, 0, 0, nullptr);
        // The end point x = 2 lies outside the 2-pixel bitmap, so both pixels are drawn.
        LineTo(dc, 2, 0);
        EXPECT_EQ(px[0], c.expected) << "mix mode " << c.mode << std::hex << " gave 0x" << px[0];
        EXPECT_EQ(px[1], c.expected) << "mix mode " << c.mode << std::hex << " gave 0x" << px[1];
    }
    px[0] = 0xAB55F00F;
    PatBlt(dc, 0, 0, 1, 1, DSTINVERT);
    // DSTINVERT flips only the colour: 55F00F becomes AA0FF0, while AB stays.
    EXPECT_EQ(px[0], 0xABAA0FF0u) << "a pattern operation keeps it too";
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(section);
}

// White XOR white gives black, so the first pass inks the band and the second pass restores white.
// The closed band works only because Polyline leaves out its last point. Otherwise (1, 1) would be
// XORed twice in one pass and stay white.
TEST(Lines, XorTwiceRestoresTheRubberBand) {
    Canvas c(6, 5);
    HPEN p = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    SelectObject(c.dc(), p);
    SetROP2(c.dc(), R2_XORPEN);
    POINT band[] = {{1, 1}, {4, 1}, {4, 3}, {1, 3}, {1, 1}};
    Polyline(c.dc(), band, 5);
    EXPECT_EQ(c.inkGrid(), rows({"......", ".xxxx.", ".x..x.", ".xxxx.", "......"}));
    Polyline(c.dc(), band, 5);
    EXPECT_EQ(c.inkGrid(), rows({"......", "......", "......", "......", "......"}));
    // The stock pen is selected first so that `p` is no longer in the DC when it is deleted.
    SelectObject(c.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(p);
}

// A 3-wide pen from (2, 2) to (5, 2) inks rows 1..3 and columns 1..6. That is one pixel past each
// end, so unlike a 1-pixel line it covers its end point.
TEST(Lines, WidePenCoversPixelsWithinHalfItsWidth) {
    Canvas c(8, 5);
    HPEN p = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    SelectObject(c.dc(), p);
    MoveToEx(c.dc(), 2, 2, nullptr);
    LineTo(c.dc(), 5, 2);
    EXPECT_EQ(c.inkGrid(), rows({"........", ".xxxxxx.", ".xxxxxx.", ".xxxxxx.", "........"}));
    SelectObject(c.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(p);
}

// Horizontal and vertical lines, either way, through a clip of two rectangles:
// each rectangle keeps its own part, the end point stays out.
TEST(Lines, StraightLinesKeepToEachRectangleOfTheClip) {
    Canvas c(8, 6);
    // The clip is x 1..3 on every row plus x 5..7 on rows 2..3. The four lines cross it in both
    // directions, and each must light only the parts inside a rectangle. For example, the leftward
    // line on row 3 lights x 1..3 and 5..7, and drops x = 0 as its end point.
    HRGN clip = CreateRectRgn(1, 0, 4, 6);
    HRGN right = CreateRectRgn(5, 2, 8, 4);
    CombineRgn(clip, clip, right, RGN_OR);
    SelectClipRgn(c.dc(), clip);
    const POINT lines[][2] = {{{7, 3}, {0, 3}}, {{2, 0}, {2, 6}}, {{6, 5}, {6, 0}}, {{0, 1}, {8, 1}}};
    for (const auto& line : lines) {
        MoveToEx(c.dc(), line[0].x, line[0].y, nullptr);
        LineTo(c.dc(), line[1].x, line[1].y);
    }
    SelectClipRgn(c.dc(), nullptr);  // GetPixel answers only inside the clip
    EXPECT_EQ(c.inkGrid(), rows({"..x.....", ".xxx....", "..x...x.", ".xxx.xxx", "..x.....", "..x....."}));
    DeleteObject(right);
    DeleteObject(clip);
}

TEST(Lines, FarAwayCoordinatesDrawOnlyWhatIsVisible) {
    Canvas c(4, 4);
    // The distance between these ends, 4,000,000,000, exceeds the int range. Only row 1 and column
    // 2 of the 4 x 4 canvas may be inked.
    MoveToEx(c.dc(), -2000000000, 1, nullptr);
    LineTo(c.dc(), 2000000000, 1);
    MoveToEx(c.dc(), 2, -2000000000, nullptr);
    LineTo(c.dc(), 2, 2000000000);
    EXPECT_EQ(c.inkGrid(), rows({"..x.", "xxxx", "..x.", "..x."}));
}

TEST(Lines, MappingModeScalesLogicalCoordinates) {
    Canvas c(8, 3);
    // Extents take effect only in MM_ANISOTROPIC. With x scaled 2:1 and the viewport origin at 1,
    // device x = 1 + 2 * logical x, so logical 0..3 maps to device 1..7.
    SetMapMode(c.dc(), MM_ANISOTROPIC);
    SetWindowExtEx(c.dc(), 1, 1, nullptr);
    SetViewportExtEx(c.dc(), 2, 1, nullptr);
    SetViewportOrgEx(c.dc(), 1, 0, nullptr);
    // Width 0 keeps the line one device pixel thick despite the 2:1 scale. The line covers device
    // x 1..6 because the end at 7 is left out.
    HPEN hairline = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(c.dc(), hairline);
    MoveToEx(c.dc(), 0, 1, nullptr);
    LineTo(c.dc(), 3, 1);
    SelectObject(c.dc(), old);
    DeleteObject(hairline);
    POINT p{7, 1};
    // Converting device x 7 gives (7 - 1) / 2 = 3, and converting back gives 7 again.
    DPtoLP(c.dc(), &p, 1);
    EXPECT_EQ(p.x, 3);
    LPtoDP(c.dc(), &p, 1);
    EXPECT_EQ(p.x, 7);
    // The mapping is reset so the grid reads plain device pixels.
    SetMapMode(c.dc(), MM_TEXT);
    SetViewportOrgEx(c.dc(), 0, 0, nullptr);
    EXPECT_EQ(c.inkGrid(), rows({"........", ".xxxxxx.", "........"}));
}

}  // namespace
