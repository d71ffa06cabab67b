// Text through FreeType: fonts found for the platform's face names, metrics, placement that
// matches measurement, backgrounds, underlines, quality, and DrawTextA's layout.
#include <gtest/gtest.h>
#include "pixel_grid.h"

using gdi_test::Canvas;

namespace {

struct InkBox {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // right/bottom exclusive
    bool empty() const { return right < 0; }
};

// Pixels that differ from `paper`.
InkBox inkOf(const Canvas& c, COLORREF paper) {
    InkBox box;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (GetPixel(c.dc(), x, y) != paper) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}

HFONT makeFont(int height, const char* face, int weight = FW_NORMAL, DWORD quality = DEFAULT_QUALITY,
               DWORD underline = FALSE) {
    return CreateFontA(height, 0, 0, 0, weight, FALSE, underline, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, quality, VARIABLE_PITCH, face);
}

class TextTest : public testing::Test {
protected:
    void SetUp() override {
        font_ = makeFont(-12, "Arial");
        old_ = SelectObject(canvas_.dc(), font_);
    }
    void TearDown() override {
        SelectObject(canvas_.dc(), old_);
        DeleteObject(font_);
    }
    SIZE extent(const char* s) {
        SIZE size{};
        GetTextExtentPoint32A(canvas_.dc(), s, (int)strlen(s), &size);
        return size;
    }
    Canvas canvas_{120, 40};
    HFONT font_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

TEST_F(TextTest, NegativeHeightIsTheCharacterHeight) {
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(canvas_.dc(), &tm));
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 12);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_EQ(tm.tmAscent, 11);
    EXPECT_EQ(tm.tmDescent, 3);
    EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);
    EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH) << "set means variable pitch";
    EXPECT_GT(tm.tmAveCharWidth, 3);
}

TEST(Fonts, PositiveHeightIsTheCellHeight) {
    Canvas c(4, 4);
    for (int height : {13, 16, 20, 30}) {
        HFONT f = makeFont(height, "MS Sans Serif");
        SelectObject(c.dc(), f);
        TEXTMETRICA tm{};
        GetTextMetricsA(c.dc(), &tm);
        EXPECT_NEAR(tm.tmHeight, height, 1) << height;
        SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
        DeleteObject(f);
    }
}

TEST(Fonts, PlatformFaceNamesShareOneLook) {
    Canvas c(4, 4);
    std::vector<int> widths;
    for (const char* face : {"Arial", "MS Sans Serif", "MS Shell Dlg", "System", ""}) {
        HFONT f = makeFont(-16, face);
        SelectObject(c.dc(), f);
        SIZE s{};
        GetTextExtentPoint32A(c.dc(), "Murrelin texture", 16, &s);
        widths.push_back(s.cx);
        SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
        DeleteObject(f);
    }
    for (size_t i = 1; i < widths.size(); ++i) EXPECT_EQ(widths[i], widths[0]) << "face " << i;
    EXPECT_GT(widths[0], 60);
}

TEST(Fonts, BoldIsWiderAndStockFontsHaveSizes) {
    Canvas c(4, 4);
    SIZE regular{}, bold{};
    HFONT r = makeFont(-16, "Arial"), b = makeFont(-16, "Arial", FW_BOLD);
    SelectObject(c.dc(), r);
    GetTextExtentPoint32A(c.dc(), "Bold words", 10, &regular);
    SelectObject(c.dc(), b);
    GetTextExtentPoint32A(c.dc(), "Bold words", 10, &bold);
    EXPECT_GT(bold.cx, regular.cx);
    SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
    TEXTMETRICA tm{};
    GetTextMetricsA(c.dc(), &tm);
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    SelectObject(c.dc(), GetStockObject(DEFAULT_GUI_FONT));
    GetTextMetricsA(c.dc(), &tm);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 11);
    DeleteObject(r);
    DeleteObject(b);
}

TEST_F(TextTest, TextLandsInsideItsMeasuredCell) {
    SetBkMode(canvas_.dc(), TRANSPARENT);
    SIZE size = extent("Hello, World");
    ASSERT_TRUE(TextOutA(canvas_.dc(), 10, 5, "Hello, World", 12));
    InkBox ink = inkOf(canvas_, RGB(255, 255, 255));
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.left, 12);
    EXPECT_LE(ink.right, 10 + size.cx);
    EXPECT_GE(ink.right, 10 + size.cx - 3);
    EXPECT_GE(ink.top, 5);
    EXPECT_LE(ink.bottom, 5 + size.cy);
}

TEST_F(TextTest, OpaqueBackgroundFillsExactlyTheCell) {
    SetBkColor(canvas_.dc(), RGB(255, 0, 0));
    SIZE size = extent("Wide");
    TextOutA(canvas_.dc(), 3, 4, "Wide", 4);
    InkBox ink = inkOf(canvas_, RGB(255, 255, 255));
    EXPECT_EQ(ink.left, 3);
    EXPECT_EQ(ink.top, 4);
    EXPECT_EQ(ink.right, 3 + size.cx);
    EXPECT_EQ(ink.bottom, 4 + size.cy);
}

TEST_F(TextTest, AlignmentMovesTheRunAroundTheReferencePoint) {
    SetBkMode(canvas_.dc(), TRANSPARENT);
    struct AlignCase {
        UINT align;
        int expectLeft, expectTop;
    };
    SIZE size = extent("Mm");
    TEXTMETRICA tm{};
    GetTextMetricsA(canvas_.dc(), &tm);
    const AlignCase cases[] = {
        {TA_LEFT | TA_TOP, 60, 20},
        {TA_RIGHT | TA_TOP, 60 - size.cx, 20},
        {TA_CENTER | TA_TOP, 60 - size.cx / 2, 20},
        {TA_LEFT | TA_BASELINE, 60, 20 - tm.tmAscent},
        {TA_LEFT | TA_BOTTOM, 60, 20 - tm.tmHeight},
    };
    for (const AlignCase& ac : cases) {
        RECT all{0, 0, 120, 40};
        FillRect(canvas_.dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetBkMode(canvas_.dc(), OPAQUE);
        SetBkColor(canvas_.dc(), RGB(255, 0, 0));
        SetTextAlign(canvas_.dc(), ac.align);
        TextOutA(canvas_.dc(), 60, 20, "Mm", 2);
        InkBox ink = inkOf(canvas_, RGB(255, 255, 255));
        EXPECT_EQ(ink.left, ac.expectLeft) << "align " << ac.align;
        EXPECT_EQ(ink.top, ac.expectTop) << "align " << ac.align;
    }
}

TEST_F(TextTest, UpdateCurrentPositionAdvancesByTheExtent) {
    SetTextAlign(canvas_.dc(), TA_UPDATECP);
    MoveToEx(canvas_.dc(), 5, 5, nullptr);
    TextOutA(canvas_.dc(), 0, 0, "abc", 3);
    POINT p{};
    GetCurrentPositionEx(canvas_.dc(), &p);
    EXPECT_EQ(p.x, 5 + extent("abc").cx);
    EXPECT_EQ(p.y, 5);
}

TEST_F(TextTest, CharacterWidthsAddUpToTheExtent) {
    const char* s = "Texture 0123";
    int widths[256] = {};
    ASSERT_TRUE(GetCharWidth32A(canvas_.dc(), 0, 255, widths));
    int sum = 0;
    for (const char* p = s; *p; ++p) sum += widths[(unsigned char)*p];
    EXPECT_EQ(sum, extent(s).cx);
    EXPECT_GT(widths['W'], widths['i']);
    EXPECT_FALSE(GetCharWidth32A(canvas_.dc(), 10, 5, widths));
}

TEST(TextQuality, DefaultIsTwoColouredAndAntialiasedHasGreys) {
    for (DWORD quality : {DEFAULT_QUALITY, ANTIALIASED_QUALITY}) {
        Canvas c(60, 24);
        HFONT f = makeFont(-16, "Arial", FW_NORMAL, quality);
        SelectObject(c.dc(), f);
        TextOutA(c.dc(), 2, 2, "agW&", 4);
        int greys = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 60; ++x) {
                COLORREF p = GetPixel(c.dc(), x, y);
                if (p != RGB(0, 0, 0) && p != RGB(255, 255, 255)) ++greys;
            }
        if (quality == DEFAULT_QUALITY) EXPECT_EQ(greys, 0);
        else EXPECT_GT(greys, 10);
        SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
        DeleteObject(f);
    }
}

TEST(TextStyle, UnderlineRunsUnderTheWholeExtent) {
    Canvas c(80, 24);
    HFONT f = makeFont(-14, "Arial", FW_NORMAL, DEFAULT_QUALITY, TRUE);
    SelectObject(c.dc(), f);
    SetBkMode(c.dc(), TRANSPARENT);
    SIZE size{};
    GetTextExtentPoint32A(c.dc(), "a b", 3, &size);
    TextOutA(c.dc(), 4, 2, "a b", 3);
    TEXTMETRICA tm{};
    GetTextMetricsA(c.dc(), &tm);
    bool fullRow = false;
    for (int y = 2 + tm.tmAscent; y < 2 + tm.tmHeight; ++y) {
        bool all = true;
        for (int x = 4; x < 4 + size.cx; ++x) all = all && GetPixel(c.dc(), x, y) == RGB(0, 0, 0);
        fullRow = fullRow || all;
    }
    EXPECT_TRUE(fullRow);
    SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

TEST_F(TextTest, ExtTextOutOpaqueRectangleAndClipping) {
    SetBkColor(canvas_.dc(), RGB(0, 0, 255));
    RECT r{10, 10, 30, 20};
    ExtTextOutA(canvas_.dc(), 10, 10, ETO_OPAQUE | ETO_CLIPPED, &r, "MMMMMMMMMM", 10, nullptr);
    InkBox ink = inkOf(canvas_, RGB(255, 255, 255));
    EXPECT_EQ(ink.left, 10);
    EXPECT_EQ(ink.top, 10);
    EXPECT_EQ(ink.right, 30);
    EXPECT_EQ(ink.bottom, 20);
    EXPECT_EQ(GetPixel(canvas_.dc(), 10, 19), RGB(0, 0, 255));
}

TEST_F(TextTest, ExtTextOutTakesTheCallersSpacing) {
    SetBkMode(canvas_.dc(), TRANSPARENT);
    const INT dx[3] = {30, 30, 30};
    ExtTextOutA(canvas_.dc(), 0, 0, 0, nullptr, "iii", 3, dx);
    InkBox ink = inkOf(canvas_, RGB(255, 255, 255));
    EXPECT_GE(ink.right, 61);
}

// ---- DrawTextA --------------------------------------------------------------

TEST_F(TextTest, CalcRectMeasuresWithoutDrawing) {
    TEXTMETRICA tm{};
    GetTextMetricsA(canvas_.dc(), &tm);
    RECT r{5, 5, 6, 6};
    int h = DrawTextA(canvas_.dc(), "Plane Select", -1, &r, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(h, tm.tmHeight);
    EXPECT_EQ(r.right - r.left, extent("Plane Select").cx);
    EXPECT_EQ(r.bottom - r.top, tm.tmHeight);
    EXPECT_TRUE(inkOf(canvas_, RGB(255, 255, 255)).empty());
}

TEST_F(TextTest, WordBreakWrapsAtSpacesAndCountsTheLines) {
    TEXTMETRICA tm{};
    GetTextMetricsA(canvas_.dc(), &tm);
    int word = extent("texture").cx;
    RECT r{0, 0, word + word / 2, 0};
    int h = DrawTextA(canvas_.dc(), "texture texture texture", -1, &r, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(h, 3 * tm.tmHeight);
    EXPECT_EQ(r.right, word);
    RECT wide{0, 0, 1000, 0};
    EXPECT_EQ(DrawTextA(canvas_.dc(), "one\ntwo\r\nthree", -1, &wide, DT_CALCRECT), 3 * tm.tmHeight);
    EXPECT_EQ(DrawTextA(canvas_.dc(), "one\ntwo", -1, &wide, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
}

// As a multiline edit control shows it, a word wider than the line is broken
// after the last character that fits; plain word breaking widens the rectangle.
TEST_F(TextTest, AnEditControlsWordBreakBreaksAWordWiderThanTheLine) {
    TEXTMETRICA tm{};
    GetTextMetricsA(canvas_.dc(), &tm);
    const std::string word(40, 'w');
    const int tenW = extent("wwwwwwwwww").cx;
    const int limit = tenW + extent("w").cx / 2;
    const struct {
        std::string text;
        UINT format;
        int lines;
        int width;
    } cases[] = {
        {word, DT_WORDBREAK, 1, extent(word.c_str()).cx},
        {word, DT_WORDBREAK | DT_EDITCONTROL, 4, tenW},
        {"ab " + word, DT_WORDBREAK, 2, extent(word.c_str()).cx},
        {"ab " + word, DT_WORDBREAK | DT_EDITCONTROL, 5, tenW},  // the word begins a line of its own
        {"ab wwww", DT_WORDBREAK | DT_EDITCONTROL, 1, extent("ab wwww").cx},
    };
    for (const auto& c : cases) {
        RECT r{0, 0, limit, 0};
        EXPECT_EQ(DrawTextA(canvas_.dc(), c.text.c_str(), -1, &r, DT_CALCRECT | c.format), c.lines * tm.tmHeight)
            << c.text << " " << c.format;
        EXPECT_EQ(r.right, c.width) << c.text << " " << c.format;
    }
}

// An edit control shows no line in part: a line the rectangle cannot hold whole is left out.
TEST_F(TextTest, AnEditControlsTextLeavesOutALineShownInPart) {
    TEXTMETRICA tm{};
    GetTextMetricsA(canvas_.dc(), &tm);
    SetBkMode(canvas_.dc(), TRANSPARENT);
    const int limit = extent("WWWWWWWWWW").cx;
    const struct {
        UINT format;
        int inkBelow;  // at most this many rows of ink
    } cases[] = {{DT_WORDBREAK | DT_EDITCONTROL, tm.tmHeight}, {DT_WORDBREAK, tm.tmHeight + tm.tmHeight / 2}};
    for (const auto& c : cases) {
        RECT white{0, 0, 120, 40};
        FillRect(canvas_.dc(), &white, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        RECT r{0, 0, limit, tm.tmHeight + tm.tmHeight / 2};
        DrawTextA(canvas_.dc(), "WWWWWWWWWW WWWWWWWWWW", -1, &r, c.format);
        const InkBox ink = inkOf(canvas_, RGB(255, 255, 255));
        ASSERT_FALSE(ink.empty());
        EXPECT_LE(ink.bottom, c.inkBelow) << c.format;
        if (!(c.format & DT_EDITCONTROL)) {
            EXPECT_GT(ink.bottom, tm.tmHeight) << "the second line shows in part";
        }
    }
}

TEST_F(TextTest, PrefixIsHiddenAndUnderlinesTheNextCharacter) {
    SetBkMode(canvas_.dc(), TRANSPARENT);
    RECT r{0, 0, 120, 40};
    DrawTextA(canvas_.dc(), "&File", -1, &r, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(r.right, extent("File").cx);
    RECT noPrefix{0, 0, 120, 40};
    DrawTextA(canvas_.dc(), "&File", -1, &noPrefix, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(noPrefix.right, extent("&File").cx);
    RECT amp{0, 0, 120, 40};
    DrawTextA(canvas_.dc(), "A&&B", -1, &amp, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(amp.right, extent("A&B").cx);

    // The underline lies below the baseline under 'F' only.
    TEXTMETRICA tm{};
    GetTextMetricsA(canvas_.dc(), &tm);
    RECT box{0, 0, 120, 40};
    DrawTextA(canvas_.dc(), "&FFFF", -1, &box, DT_SINGLELINE);
    int fWidth = extent("F").cx;
    int underlineRow = -1;
    for (int y = tm.tmAscent; y < tm.tmHeight && underlineRow < 0; ++y) {
        bool all = true;
        for (int x = 0; x < fWidth; ++x) all = all && GetPixel(canvas_.dc(), x, y) != RGB(255, 255, 255);
        if (all) underlineRow = y;
    }
    ASSERT_GE(underlineRow, 0);
    EXPECT_EQ(GetPixel(canvas_.dc(), fWidth + 2, underlineRow), RGB(255, 255, 255));
}

TEST_F(TextTest, AlignmentInsideTheRectangle) {
    SetBkColor(canvas_.dc(), RGB(255, 0, 0));
    SIZE size = extent("ab");
    TEXTMETRICA tm{};
    GetTextMetricsA(canvas_.dc(), &tm);
    RECT r{0, 0, 120, 40};
    int h = DrawTextA(canvas_.dc(), "ab", 2, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    InkBox ink = inkOf(canvas_, RGB(255, 255, 255));
    EXPECT_EQ(ink.left, (120 - size.cx) / 2);
    EXPECT_EQ(ink.top, (40 - tm.tmHeight) / 2);
    EXPECT_EQ(h, (40 - tm.tmHeight) / 2 + tm.tmHeight);
    RECT all{0, 0, 120, 40};
    FillRect(canvas_.dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawTextA(canvas_.dc(), "ab", 2, &r, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
    ink = inkOf(canvas_, RGB(255, 255, 255));
    EXPECT_EQ(ink.right, 120);
    EXPECT_EQ(ink.bottom, 40);
}

TEST_F(TextTest, DrawTextClipsToItsRectangleUnlessAskedNotTo) {
    SetBkColor(canvas_.dc(), RGB(255, 0, 0));
    RECT r{10, 10, 20, 20};
    DrawTextA(canvas_.dc(), "WWWWWW", -1, &r, DT_LEFT | DT_TOP);
    InkBox ink = inkOf(canvas_, RGB(255, 255, 255));
    EXPECT_EQ(ink.right, 20);
    EXPECT_EQ(ink.bottom, 20);
    DrawTextA(canvas_.dc(), "WWWWWW", -1, &r, DT_LEFT | DT_TOP | DT_NOCLIP);
    ink = inkOf(canvas_, RGB(255, 255, 255));
    EXPECT_GT(ink.right, 20);
}

TEST(TextAtlas, AntialiasedWhiteOnBlackIntoATopDownSection) {
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{40, 64, -32, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    SelectObject(dc, section);
    HFONT f = CreateFontA(-16, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH, "Arial");
    SelectObject(dc, f);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkColor(dc, 0);
    SetTextAlign(dc, TA_TOP);
    SIZE size{};
    GetTextExtentPoint32A(dc, "x", 1, &size);
    EXPECT_TRUE(ExtTextOutA(dc, 0, 0, ETO_OPAQUE, nullptr, "x", 1, nullptr));
    auto* px = static_cast<uint32_t*>(bits);
    int lit = 0, partial = 0;
    for (int i = 0; i < 64 * 32; ++i) {
        uint32_t low = px[i] & 0xFF;
        lit += low > 0;
        partial += low > 0 && low < 255;
    }
    EXPECT_GT(lit, 10);
    EXPECT_GT(partial, 0);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
    DeleteDC(dc);
    DeleteObject(section);
}

}  // namespace
