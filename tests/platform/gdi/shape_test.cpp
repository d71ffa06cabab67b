// Rectangle, Ellipse, Polygon, PatBlt and the brushes that fill them.
#include <gtest/gtest.h>
#include "pixel_grid.h"

using gdi_test::Canvas;
using gdi_test::rows;

namespace {

const std::map<COLORREF, char> kLegend{
    {RGB(255, 255, 255), '.'}, {RGB(0, 0, 0), 'x'}, {RGB(255, 0, 0), 'r'}, {RGB(128, 128, 128), 'g'}};

class ShapeTest : public testing::Test {
protected:
    void SetUp() override {
        grey_ = CreateSolidBrush(RGB(128, 128, 128));
        oldBrush_ = SelectObject(canvas_.dc(), grey_);
    }
    void TearDown() override {
        SelectObject(canvas_.dc(), oldBrush_);
        DeleteObject(grey_);
    }
    Canvas canvas_{9, 7};
    HBRUSH grey_ = nullptr;
    HGDIOBJ oldBrush_ = nullptr;
};

TEST_F(ShapeTest, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
    EXPECT_TRUE(Rectangle(canvas_.dc(), 1, 1, 7, 6));
    EXPECT_EQ(canvas_.grid(kLegend), rows({".........",
                                           ".xxxxxx..",
                                           ".xggggx..",
                                           ".xggggx..",
                                           ".xggggx..",
                                           ".xxxxxx..",
                                           "........."}));
}

TEST_F(ShapeTest, RectangleWithoutPenIsOnePixelSmaller) {
    SelectObject(canvas_.dc(), GetStockObject(NULL_PEN));
    Rectangle(canvas_.dc(), 1, 1, 7, 6);
    EXPECT_EQ(canvas_.grid(kLegend), rows({".........",
                                           ".ggggg...",
                                           ".ggggg...",
                                           ".ggggg...",
                                           ".ggggg...",
                                           ".........",
                                           "........."}));
}

TEST_F(ShapeTest, RectangleWithHollowBrushDrawsOnlyTheOutline) {
    SelectObject(canvas_.dc(), GetStockObject(NULL_BRUSH));
    Rectangle(canvas_.dc(), 7, 5, 2, 2);  // corners in either order
    EXPECT_EQ(canvas_.grid(kLegend), rows({".........",
                                           ".........",
                                           "..xxxxx..",
                                           "..x...x..",
                                           "..xxxxx..",
                                           ".........",
                                           "........."}));
}

TEST_F(ShapeTest, OnePixelWideOrHighRectangleIsAllOutline) {
    EXPECT_TRUE(Rectangle(canvas_.dc(), 1, 1, 2, 6));
    EXPECT_TRUE(Rectangle(canvas_.dc(), 3, 3, 8, 4));
    EXPECT_TRUE(Rectangle(canvas_.dc(), 5, 1, 5, 3)) << "an empty one draws nothing";
    EXPECT_EQ(canvas_.grid(kLegend), rows({".........",
                                           ".x.......",
                                           ".x.......",
                                           ".x.xxxxx.",
                                           ".x.......",
                                           ".x.......",
                                           "........."}));
}

TEST_F(ShapeTest, InsideFramePenKeepsAWideOutlineWithinTheRectangle) {
    struct Case {
        const char* name;
        int style;
        std::string expected;
    } cases[] = {
        {"inside frame", PS_INSIDEFRAME, rows({".........",
                                               ".xxxxxxx.",
                                               ".xxxxxxx.",
                                               ".xxxxxxx.",
                                               ".xxxxxxx.",
                                               ".xxxxxxx.",
                                               "........."})},
        {"solid, centred on the edge", PS_SOLID, rows({"xxxxxxxxx",
                                                        "xxxxxxxxx",
                                                        "xxxxxxxxx",
                                                        "xxxgggxxx",
                                                        "xxxxxxxxx",
                                                        "xxxxxxxxx",
                                                        "xxxxxxxxx"})},
    };
    for (const Case& c : cases) {
        Canvas canvas(9, 7);
        HPEN pen = CreatePen(c.style, 3, RGB(0, 0, 0));
        HGDIOBJ oldPen = SelectObject(canvas.dc(), pen);
        HGDIOBJ oldBrush = SelectObject(canvas.dc(), grey_);
        Rectangle(canvas.dc(), 1, 1, 8, 6);
        EXPECT_EQ(canvas.grid(kLegend), c.expected) << c.name;
        SelectObject(canvas.dc(), oldPen);
        SelectObject(canvas.dc(), oldBrush);
        DeleteObject(pen);
    }
    Canvas wide(11, 9);
    HPEN pen = CreatePen(PS_INSIDEFRAME, 3, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(wide.dc(), pen);
    HGDIOBJ oldBrush = SelectObject(wide.dc(), grey_);
    Rectangle(wide.dc(), 1, 1, 10, 8);
    EXPECT_EQ(wide.grid(kLegend), rows({"...........",
                                        ".xxxxxxxxx.",
                                        ".xxxxxxxxx.",
                                        ".xxxxxxxxx.",
                                        ".xxxgggxxx.",
                                        ".xxxxxxxxx.",
                                        ".xxxxxxxxx.",
                                        ".xxxxxxxxx.",
                                        "..........."}))
        << "the brush shows within the pen";
    SelectObject(wide.dc(), oldPen);
    SelectObject(wide.dc(), oldBrush);
    DeleteObject(pen);
}

TEST_F(ShapeTest, EllipseFitsItsBoundingBox) {
    Ellipse(canvas_.dc(), 0, 0, 9, 7);
    EXPECT_EQ(canvas_.grid(kLegend), rows({"..xxxxx..",
                                           ".xgggggx.",
                                           "xgggggggx",
                                           "xgggggggx",
                                           "xgggggggx",
                                           ".xgggggx.",
                                           "..xxxxx.."}));
}

TEST_F(ShapeTest, PolygonFillsThePixelsWhoseCentresAreInside) {
    SelectObject(canvas_.dc(), GetStockObject(NULL_PEN));
    POINT triangle[] = {{0, 0}, {8, 0}, {0, 6}};
    Polygon(canvas_.dc(), triangle, 3);
    // Pixels whose centres lie inside; the hypotenuse runs x = 8 - 4y/3.
    EXPECT_EQ(canvas_.grid(kLegend), rows({"ggggggg..",
                                           "gggggg...",
                                           "ggggg....",
                                           "ggg......",
                                           "gg.......",
                                           "g........",
                                           "........."}));
}

TEST_F(ShapeTest, PatBltUsesTheBrushAndTheRasterOperation) {
    EXPECT_TRUE(PatBlt(canvas_.dc(), 1, 1, 3, 2, PATCOPY));
    EXPECT_TRUE(PatBlt(canvas_.dc(), 5, 1, 2, 2, BLACKNESS));
    EXPECT_TRUE(PatBlt(canvas_.dc(), 8, 6, -2, -2, DSTINVERT));  // negative sizes reach back
    EXPECT_FALSE(PatBlt(canvas_.dc(), 0, 0, 1, 1, SRCCOPY)) << "needs a source";
    EXPECT_EQ(canvas_.grid(kLegend), rows({".........",
                                           ".ggg.xx..",
                                           ".ggg.xx..",
                                           ".........",
                                           "......xx.",
                                           "......xx.",
                                           "........."}));
}

struct HatchCase {
    const char* name;
    int hatch;
    std::string expected;
};

// Tests named by their case, not by the bytes of the case.
void PrintTo(const HatchCase& c, std::ostream* out) { *out << c.name; }

class HatchBrushes : public testing::TestWithParam<HatchCase> {};

TEST_P(HatchBrushes, RepeatEveryEightPixelsFromTheBrushOrigin) {
    const HatchCase& hc = GetParam();
    Canvas c(8, 8, RGB(255, 0, 0));
    HBRUSH b = CreateHatchBrush(hc.hatch, RGB(0, 0, 0));
    RECT r{0, 0, 8, 8};
    FillRect(c.dc(), &r, b);
    EXPECT_EQ(c.grid(kLegend), hc.expected) << hc.name;
    DeleteObject(b);
}

INSTANTIATE_TEST_SUITE_P(
    Gdi, HatchBrushes,
    testing::Values(
        HatchCase{"horizontal", HS_HORIZONTAL,
                  rows({"........", "........", "........", "xxxxxxxx", "........", "........", "........",
                        "........"})},
        HatchCase{"vertical", HS_VERTICAL,
                  rows({"....x...", "....x...", "....x...", "....x...", "....x...", "....x...", "....x...",
                        "....x..."})},
        HatchCase{"fdiagonal", HS_FDIAGONAL,
                  rows({"x.......", ".x......", "..x.....", "...x....", "....x...", ".....x..", "......x.",
                        ".......x"})},
        HatchCase{"bdiagonal", HS_BDIAGONAL,
                  rows({".......x", "......x.", ".....x..", "....x...", "...x....", "..x.....", ".x......",
                        "x......."})},
        HatchCase{"cross", HS_CROSS,
                  rows({"....x...", "....x...", "....x...", "xxxxxxxx", "....x...", "....x...", "....x...",
                        "....x..."})},
        HatchCase{"diagcross", HS_DIAGCROSS,
                  rows({"x......x", ".x....x.", "..x..x..", "...xx...", "...xx...", "..x..x..", ".x....x.",
                        "x......x"})}),
    [](const testing::TestParamInfo<HatchCase>& info) { return std::string(info.param.name); });

TEST(Hatch, GapsKeepWhatIsThereWhenTransparentAndFollowTheOrigin) {
    Canvas c(10, 4, RGB(255, 0, 0));
    HBRUSH b = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 0));
    SetBkMode(c.dc(), TRANSPARENT);
    SetBrushOrgEx(c.dc(), 2, 0, nullptr);
    RECT r{0, 0, 10, 4};
    FillRect(c.dc(), &r, b);
    EXPECT_EQ(c.grid(kLegend), rows({"rxxrrrrrrx",
                                     "xrrxrrrrxr",
                                     "rrrrxrrxrr",
                                     "rrrrrxxrrr"}));
    DeleteObject(b);
}

struct HatchPlacement {
    const char* name;
    POINT origin;  // brush origin
    RECT fill;     // may start anywhere in the tile, left of or above the origin
    int clipLeft;  // the fill is clipped to x >= clipLeft
    bool transparent;
};

// Wide fills that start and stop mid-tile: every pixel is the tile's at its offset
// from the brush origin, whichever side of the origin it lies.
TEST(Hatch, WideFillsTakeEachPixelFromTheTileAtItsOffsetFromTheOrigin) {
    const char* tile[8] = {"x......x", ".x....x.", "..x..x..", "...xx...", "...xx...", "..x..x..", ".x....x.", "x......x"};
    const HatchPlacement cases[] = {
        {"origin at zero", {0, 0}, {0, 0, 27, 11}, 0, false},
        {"fill left of and above the origin", {5, 3}, {1, 0, 26, 10}, 0, false},
        {"clipped mid-tile", {2, 7}, {0, 1, 27, 11}, 11, false},
        {"transparent gaps", {6, 1}, {3, 2, 24, 9}, 5, true},
    };
    for (const HatchPlacement& hc : cases) {
        Canvas c(27, 11, RGB(255, 0, 0));
        HBRUSH b = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 0));
        HRGN clip = CreateRectRgn(hc.clipLeft, 0, 27, 11);
        SelectClipRgn(c.dc(), clip);
        SetBrushOrgEx(c.dc(), hc.origin.x, hc.origin.y, nullptr);
        SetBkMode(c.dc(), hc.transparent ? TRANSPARENT : OPAQUE);
        FillRect(c.dc(), &hc.fill, b);
        std::string expected;
        for (int y = 0; y < 11; ++y) {
            for (int x = 0; x < 27; ++x) {
                const bool inside = x >= hc.fill.left && x < hc.fill.right && x >= hc.clipLeft && y >= hc.fill.top &&
                                    y < hc.fill.bottom;
                const char ink = tile[((y - hc.origin.y) % 8 + 8) % 8][((x - hc.origin.x) % 8 + 8) % 8];
                expected += !inside ? 'r' : ink == 'x' ? 'x' : hc.transparent ? 'r' : '.';
            }
            expected += '\n';
        }
        SelectClipRgn(c.dc(), nullptr);  // GetPixel answers only inside the clip
        EXPECT_EQ(c.grid(kLegend), expected) << hc.name;
        DeleteObject(clip);
        DeleteObject(b);
    }
}

TEST(Hatch, PatternBrushTilesItsBitmapAndMonochromeTakesTheDcColours) {
    Canvas c(6, 2);
    // A 2 x 1 monochrome pattern: bit set = white -> background colour, clear = black -> text colour.
    const WORD bits[1] = {0x0080};  // first byte 0x80: pixel 0 set
    HBITMAP pattern = CreateBitmap(2, 1, 1, 1, bits);
    HBRUSH b = CreatePatternBrush(pattern);
    ASSERT_NE(b, nullptr);
    SetTextColor(c.dc(), RGB(255, 0, 0));
    SetBkColor(c.dc(), RGB(0, 0, 0));
    RECT r{0, 0, 6, 2};
    FillRect(c.dc(), &r, b);
    EXPECT_EQ(c.grid(kLegend), rows({"xrxrxr", "xrxrxr"}));
    DeleteObject(b);
    DeleteObject(pattern);
}

TEST(Hatch, InvalidHatchStyleFails) {
    EXPECT_EQ(CreateHatchBrush(6, 0), nullptr);
    EXPECT_EQ(CreateHatchBrush(-1, 0), nullptr);
}

}  // namespace
