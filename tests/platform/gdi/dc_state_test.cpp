// Device contexts: documented default state, object selection, saving and restoring.
#include <gtest/gtest.h>
#include "pixel_grid.h"

namespace {

TEST(DcState, NewMemoryDcHasTheDocumentedDefaults) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    // Preset to (5, 5) so an unwritten point cannot pass as (0, 0).
    POINT org{5, 5};
    GetBrushOrgEx(dc, &org);
    EXPECT_EQ(org.x, 0);
    EXPECT_EQ(org.y, 0);
    BITMAP bm{};
    // The bitmap a fresh memory DC holds is 1 x 1 at 1 bit, and GetObjectA must fill the whole
    // BITMAP.
    ASSERT_EQ(GetObjectA(GetCurrentObject(dc, OBJ_BITMAP), sizeof bm, &bm), (int)sizeof bm);
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmHeight, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    DeleteDC(dc);
}

// Each index must give a non-null handle different from every other index's. The nested loop makes
// 19 x 18 = 342 comparisons.
TEST(DcState, StockObjectsExistAndDifferPerIndex) {
    const int indices[] = {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH,
                           WHITE_PEN,   BLACK_PEN,    NULL_PEN,   OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT,
                           SYSTEM_FONT, DEVICE_DEFAULT_FONT, DEFAULT_PALETTE, SYSTEM_FIXED_FONT, DEFAULT_GUI_FONT,
                           DC_BRUSH,    DC_PEN};
    for (int i : indices) {
        HGDIOBJ h = GetStockObject(i);
        EXPECT_NE(h, nullptr) << "stock object " << i;
        for (int j : indices)
            if (j != i) {
                EXPECT_NE(h, GetStockObject(j)) << i << " and " << j;
            }
    }
    // An index absent from the list gives no object.
    EXPECT_EQ(GetStockObject(9), nullptr);
    EXPECT_EQ(GetObjectType(GetStockObject(GRAY_BRUSH)), (DWORD)OBJ_BRUSH);
    EXPECT_EQ(GetObjectType(GetStockObject(NULL_PEN)), (DWORD)OBJ_PEN);
    EXPECT_EQ(GetObjectType(GetStockObject(DEFAULT_GUI_FONT)), (DWORD)OBJ_FONT);
    // Deleting a stock object is harmless and leaves it usable.
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
    // Still reported as a pen after the DeleteObject above.
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), (DWORD)OBJ_PEN);
}

TEST(DcState, StockObjectsDescribeThemselves) {
    LOGBRUSH lb{};
    ASSERT_EQ(GetObjectA(GetStockObject(LTGRAY_BRUSH), sizeof lb, &lb), (int)sizeof lb);
    EXPECT_EQ(lb.lbStyle, (UINT)BS_SOLID);
    EXPECT_EQ(lb.lbColor, RGB(192, 192, 192));
    LOGPEN lp{};
    ASSERT_EQ(GetObjectA(GetStockObject(WHITE_PEN), sizeof lp, &lp), (int)sizeof lp);
    EXPECT_EQ(lp.lopnColor, RGB(255, 255, 255));
    LOGFONTA lf{};
    ASSERT_EQ(GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf), (int)sizeof lf);
    EXPECT_LT(lf.lfHeight, 0);
    // With size 0 and no buffer, GetObjectA returns the size of the structure it would write.
    EXPECT_EQ(GetObjectA(GetStockObject(WHITE_PEN), 0, nullptr), (int)sizeof(LOGPEN));
}

// Pens and brushes occupy separate slots, and each SelectObject returns what it replaced in its
// own slot.
TEST(DcState, SelectObjectReturnsThePreviousObject) {
    HDC dc = CreateCompatibleDC(nullptr);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    EXPECT_EQ(SelectObject(dc, red), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, blue), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_PEN)), red);
    EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_BRUSH)), blue);
    // Selecting null fails and returns null.
    EXPECT_EQ(SelectObject(dc, nullptr), nullptr);
    // Both were replaced by stock objects above. Each deletes once, and a second delete of red
    // fails.
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_TRUE(DeleteObject(blue));
    EXPECT_FALSE(DeleteObject(red)) << "a handle is gone once deleted";
    // A deleted handle can no longer be selected.
    EXPECT_EQ(SelectObject(dc, red), nullptr);
    DeleteDC(dc);
}

// A bitmap in DC a cannot also go into b. It cannot be deleted until a's original bitmap is
// selected back; after that, deletion succeeds.
TEST(DcState, BitmapSelectedIntoOneDcOnlyAndNotDeletedWhileSelected) {
    HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateBitmap(4, 4, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(a, bm);
    EXPECT_NE(old, nullptr);
    EXPECT_EQ(SelectObject(b, bm), nullptr);
    EXPECT_FALSE(DeleteObject(bm));
    SelectObject(a, old);
    EXPECT_TRUE(DeleteObject(bm));
    DeleteDC(a);
    DeleteDC(b);
}

// CreateCompatibleBitmap follows the bitmap currently selected: 1 bit for a fresh memory DC, 32
// once a 32-bit bitmap is in. Then 8 pixels x 4 bytes = 32 bytes a row.
TEST(DcState, CompatibleBitmapOfAFreshMemoryDcIsMonochrome) {
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAP bm{};
    HBITMAP mono = CreateCompatibleBitmap(dc, 8, 8);
    GetObjectA(mono, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    HBITMAP colour = CreateBitmap(8, 8, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, colour);
    HBITMAP second = CreateCompatibleBitmap(dc, 8, 8);
    GetObjectA(second, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_EQ(bm.bmWidthBytes, 32);
    SelectObject(dc, old);
    for (HBITMAP h : {mono, colour, second}) DeleteObject(h);
    DeleteDC(dc);
}

// Levels count from 1. RestoreDC(-1) pops level 2 and undoes only the background colour set after
// it, so XOR mixing remains. Restoring level 1 undoes the pen, text colour, mode and mixing. With
// the stack empty, RestoreDC(1) fails, and the canvas bitmap is still selected.
TEST(DcState, SaveAndRestoreBringBackAttributesAndObjects) {
    gdi_test::Canvas canvas(4, 4);
    HDC dc = canvas.dc();
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    int level = SaveDC(dc);
    EXPECT_EQ(level, 1);
    SelectObject(dc, red);
    SetTextColor(dc, RGB(1, 2, 3));
    SetBkMode(dc, TRANSPARENT);
    SetROP2(dc, R2_XORPEN);
    EXPECT_EQ(SaveDC(dc), 2);
    SetBkColor(dc, RGB(9, 9, 9));
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetROP2(dc), R2_XORPEN);
    EXPECT_TRUE(RestoreDC(dc, level));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
    EXPECT_FALSE(RestoreDC(dc, 1)) << "nothing saved any more";
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), canvas.bitmap());
    // The restore put the black pen back, so red is no longer selected here.
    DeleteObject(red);
}

// A memory DC reports 96 dots per inch both ways and 32 bits per pixel; the resolution only has to
// be positive.
TEST(DcState, DeviceCapsOfTheDisplay) {
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    EXPECT_GT(GetDeviceCaps(dc, HORZRES), 0);
    EXPECT_GT(GetDeviceCaps(dc, VERTRES), 0);
    DeleteDC(dc);
}

// Background mode 7 and mix modes 0 and 17 lie outside their valid values, so each setter returns
// 0. An unknown handle and an already deleted DC both make DeleteDC fail.
TEST(DcState, InvalidArgumentsFail) {
    EXPECT_EQ(SetBkMode(nullptr, OPAQUE), 0);
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SetBkMode(dc, 7), 0);
    EXPECT_EQ(SetROP2(dc, 0), 0);
    EXPECT_EQ(SetROP2(dc, 17), 0);
    EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(0x10ffffff)));
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
}

}  // namespace
