// FillRect, FrameRect, InvertRect and DrawFocusRect, with clipping and brush patterns.
#include <gtest/gtest.h>
#include "pixel_grid.h"

using gdi_test::Canvas;
using gdi_test::rows;

namespace {

TEST(RectFill, FillRectCoversLeftTopButNotRightBottom) {
    Canvas c(6, 5);
    RECT r{1, 1, 4, 3};
    EXPECT_TRUE(FillRect(c.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
    EXPECT_EQ(c.inkGrid(), rows({"......",
                                 ".xxx..",
                                 ".xxx..",
                                 "......",
                                 "......"}));
}

TEST(RectFill, FillRectTakesASystemColourIndexPlusOne) {
    Canvas c(2, 1);
    RECT r{0, 0, 1, 1};
    FillRect(c.dc(), &r, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1)));
    EXPECT_EQ(GetPixel(c.dc(), 0, 0), RGB(192, 192, 192));
    EXPECT_EQ(GetPixel(c.dc(), 1, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(128, 128, 128));
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), GetSysColorBrush(COLOR_3DFACE));
}

TEST(RectFill, FillRectIgnoresTheMixModeAndClipsToTheClipRegion) {
    Canvas c(6, 4);
    SetROP2(c.dc(), R2_NOP);
    IntersectClipRect(c.dc(), 2, 0, 5, 3);
    RECT all{-10, -10, 50, 50};
    FillRect(c.dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(GetPixel(c.dc(), 0, 0), CLR_INVALID) << "outside the clip region";
    SelectClipRgn(c.dc(), nullptr);
    EXPECT_EQ(c.inkGrid(), rows({"..xxx.",
                                 "..xxx.",
                                 "..xxx.",
                                 "......"}));
    RECT clipBox{};
    EXPECT_EQ(GetClipBox(c.dc(), &clipBox), SIMPLEREGION);
    EXPECT_EQ(clipBox.right, 6);
    EXPECT_EQ(clipBox.bottom, 4);
}

TEST(RectFill, ExcludedRectangleStaysUntouched) {
    Canvas c(5, 3);
    ExcludeClipRect(c.dc(), 1, 1, 4, 2);
    RECT all{0, 0, 5, 3};
    FillRect(c.dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SelectClipRgn(c.dc(), nullptr);
    EXPECT_EQ(c.inkGrid(), rows({"xxxxx",
                                 "x...x",
                                 "xxxxx"}));
}

TEST(RectFill, FrameRectDrawsAOnePixelBorderInside) {
    Canvas c(6, 5);
    RECT r{1, 1, 5, 4};
    FrameRect(c.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(c.inkGrid(), rows({"......",
                                 ".xxxx.",
                                 ".x..x.",
                                 ".xxxx.",
                                 "......"}));
}

TEST(RectFill, InvertRectTwiceRestores) {
    Canvas c(4, 2);
    RECT r{1, 0, 3, 1};
    InvertRect(c.dc(), &r);
    EXPECT_EQ(c.inkGrid(), rows({".xx.", "...."}));
    InvertRect(c.dc(), &r);
    EXPECT_EQ(c.inkGrid(), rows({"....", "...."}));
}

TEST(RectFill, FocusRectIsDottedAndXored) {
    Canvas c(6, 4);
    RECT r{0, 0, 6, 4};
    DrawFocusRect(c.dc(), &r);
    EXPECT_EQ(c.inkGrid(), rows({"x.x.x.",
                                 ".....x",
                                 "x.....",
                                 ".x.x.x"}));
    DrawFocusRect(c.dc(), &r);
    EXPECT_EQ(c.inkGrid(), rows({"......", "......", "......", "......"}));
}

}  // namespace
