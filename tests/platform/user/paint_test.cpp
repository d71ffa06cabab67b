// Update regions, erasing and painting, read back from the window's pixels.
#include <gtest/gtest.h>

#include "message_recorder.h"
#include "surface_grid.h"

using testsupport::clientGrid;
using testsupport::MessageRecorder;

namespace {

// Maps each pixel colour read back by clientGrid to the letter used in the expected pictures
// below.
const std::map<uint32_t, char> kLegend = {{0xFFFFFF, '.'}, {0xFF0000, 'r'}, {0x0000FF, 'b'}, {0x000000, 'k'}};

// The fixture creates classes whose backgrounds are the white stock brush and solid red and blue
// brushes. popup creates a visible borderless window at (0,0) and pumps, so its first paint is
// done before the test goes on.
class PaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        red = CreateSolidBrush(RGB(255, 0, 0));
        blue = CreateSolidBrush(RGB(0, 0, 255));
        rec.registerClass("White", 0, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        rec.registerClass("Red", 0, red);
        rec.registerClass("Blue", 0, blue);
    }
    HWND popup(const char* cls, DWORD style, int w, int h) {
        HWND hwnd = rec.createTop(cls, "", WS_POPUP | WS_VISIBLE | style, 0, 0, w, h);
        MessageRecorder::pump();
        return hwnd;
    }
    MessageRecorder rec;
    HBRUSH red = nullptr, blue = nullptr;
};

TEST_F(PaintTest, EraseFillsOnlyTheInvalidPartWithTheClassBrush) {
    HWND w = popup("White", 0, 8, 4);
    // The brush handle goes through a LONG, as the program stores it.
    SetClassLongA(w, GCL_HBRBACKGROUND, static_cast<LONG>(reinterpret_cast<uintptr_t>(red)));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(GetClassLongA(w, GCL_HBRBACKGROUND))), red);
    RECT part{2, 1, 5, 3};
    // Right and bottom edges are exclusive, so {2,1,5,3} covers columns 2..4 on rows 1..2, which
    // is the red block below.
    InvalidateRect(w, &part, TRUE);
    MessageRecorder::pump();
    EXPECT_EQ(clientGrid(w, RECT{0, 0, 8, 4}, kLegend),
              "........\n"
              "..rrr...\n"
              "..rrr...\n"
              "........");
}

TEST_F(PaintTest, EraseIsSentOnlyWhenAsked) {
    HWND w = popup("White", 0, 8, 4);
    rec.clear();
    // An invalidation with FALSE alone gives WM_PAINT and no erase. If any invalidation before the
    // paint asked for an erase, as the TRUE call below does, the merged region gets WM_ERASEBKGND
    // too.
    InvalidateRect(w, nullptr, FALSE);
    MessageRecorder::pump();
    EXPECT_EQ(rec.messagesTo(w, {WM_PAINT, WM_ERASEBKGND}), (std::vector<UINT>{WM_PAINT}));
    rec.clear();
    InvalidateRect(w, nullptr, FALSE);
    InvalidateRect(w, nullptr, TRUE);
    MessageRecorder::pump();
    EXPECT_EQ(rec.messagesTo(w, {WM_PAINT, WM_ERASEBKGND}), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
}

TEST_F(PaintTest, BeginPaintReportsAndValidatesTheRegion) {
    HWND w = popup("White", 0, 40, 30);
    RECT painted{};
    rec.setHandler([&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_PAINT) return std::nullopt;
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        painted = ps.rcPaint;
        EndPaint(h, &ps);
        return 0;
    });
    // The update region is the union of a and b, and rcPaint reports its bounding box {1,2,12,20}.
    // BeginPaint/EndPaint then validate it, so GetUpdateRect finds nothing.
    RECT a{1, 2, 5, 6}, b{10, 3, 12, 20};
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, FALSE);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(w, &update, FALSE));
    EXPECT_EQ(update.left, 1);
    EXPECT_EQ(update.bottom, 20);
    UpdateWindow(w);
    EXPECT_EQ(painted.left, 1);
    EXPECT_EQ(painted.top, 2);
    EXPECT_EQ(painted.right, 12);
    EXPECT_EQ(painted.bottom, 20);
    EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));
}

TEST_F(PaintTest, PaintSentWhileNothingIsInvalidDrawsNothing) {
    HWND w = popup("White", 0, 6, 3);
    rec.setHandler([&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_PAINT) return std::nullopt;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT all{0, 0, 6, 3};
        FillRect(dc, &all, red);
        EndPaint(h, &ps);
        return 0;
    });
    // With nothing invalid, BeginPaint's clipping leaves the fill no pixels to touch. After
    // {0,0,2,1} is invalidated, only those two pixels turn red.
    SendMessageA(w, WM_PAINT, 0, 0);
    EXPECT_EQ(clientGrid(w, RECT{0, 0, 6, 3}, kLegend), "......\n......\n......");
    RECT corner{0, 0, 2, 1};
    InvalidateRect(w, &corner, FALSE);
    SendMessageA(w, WM_PAINT, 0, 0);
    EXPECT_EQ(clientGrid(w, RECT{0, 0, 6, 3}, kLegend), "rr....\n......\n......");
}

TEST_F(PaintTest, ValidateRectTakesAwayPartOfTheRegion) {
    HWND w = popup("White", 0, 20, 10);
    InvalidateRect(w, nullptr, TRUE);
    RECT left{0, 0, 10, 10};
    // Validating the left half leaves {10,0,20,10}, whose left edge is 10.
    ValidateRect(w, &left);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(w, &update, FALSE));
    EXPECT_EQ(update.left, 10);
    EXPECT_EQ(update.right, 20);
    ValidateRect(w, nullptr);
    EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));
}

TEST_F(PaintTest, SiblingsBelowAreClippedAndParentsKeepOffTheirChildren) {
    HWND parent = popup("White", WS_CLIPCHILDREN, 8, 5);
    // The first child, red, is expected on top. The blue sibling at x 3..7 and y 1..3 clips itself
    // around red through WS_CLIPSIBLINGS, so the overlap at x 3..4, y 1..2 stays red.
    // WS_CLIPCHILDREN keeps the parent's white off both children.
    HWND top = rec.createChild("Red", parent, WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 5, 3);
    HWND below = rec.createChild("Blue", parent, WS_VISIBLE | WS_CLIPSIBLINGS, 3, 1, 5, 3);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(below, nullptr);
    MessageRecorder::pump();
    const char* expected =
        "rrrrr...\n"
        "rrrrrbbb\n"
        "rrrrrbbb\n"
        "...bbbbb\n"
        "........";
    EXPECT_EQ(clientGrid(parent, RECT{0, 0, 8, 5}, kLegend), expected);
    // Repainting the lower sibling or the parent alone leaves the picture as it was.
    InvalidateRect(below, nullptr, TRUE);
    InvalidateRect(parent, nullptr, TRUE);
    MessageRecorder::pump();
    EXPECT_EQ(clientGrid(parent, RECT{0, 0, 8, 5}, kLegend), expected);
}

// Without CS_HREDRAW or CS_VREDRAW a resized window keeps what it shows: a shrink asks for
// no paint and a growth only for the new strips; with them the whole client area is painted.
TEST_F(PaintTest, ResizingRepaintsOnlyWhatTheClassStylesAsk) {
    // Every case starts from 40x30. Growing to 50x30 adds the strip {40,0,50,30}. Growing to 50x40
    // adds {40,0,50,40} and {0,30,50,40}, whose bounding box is the whole {0,0,50,40}. With
    // CS_HREDRAW and CS_VREDRAW even a shrink repaints all of 30x20.
    rec.registerClass("Redrawn", CS_HREDRAW | CS_VREDRAW, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    struct Case {
        const char* name;
        const char* cls;
        int width, height;
        bool painted;
        RECT rcPaint;
    } cases[] = {
        {"shrink, no redraw styles", "White", 30, 20, false, {}},
        {"grow wider, no redraw styles", "White", 50, 30, true, {40, 0, 50, 30}},
        {"grow both ways, no redraw styles", "White", 50, 40, true, {0, 0, 50, 40}},
        {"shrink, redraw styles", "Redrawn", 30, 20, true, {0, 0, 30, 20}},
    };
    for (const Case& c : cases) {
        HWND w = popup(c.cls, 0, 40, 30);
        int paints = 0;
        RECT seen{};
        rec.setHandler([&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m != WM_PAINT || h != w) return std::nullopt;
            PAINTSTRUCT ps;
            BeginPaint(h, &ps);
            ++paints;
            seen = ps.rcPaint;
            EndPaint(h, &ps);
            return 0;
        });
        MoveWindow(w, 0, 0, c.width, c.height, TRUE);
        MessageRecorder::pump();
        EXPECT_EQ(paints > 0, c.painted) << c.name;
        if (c.painted) {
            // Two strips are painted as their bounding box.
            EXPECT_TRUE(EqualRect(&seen, &c.rcPaint)) << c.name << ": rcPaint " << seen.left << "," << seen.top
                                                      << "-" << seen.right << "," << seen.bottom;
        }
        // The handler captures this iteration's locals by reference, so it is removed and the
        // window destroyed before the next case creates its own.
        rec.setHandler(nullptr);
        DestroyWindow(w);
    }
}

TEST_F(PaintTest, PaintAreaInvalidatedBeforeAShrinkIsClippedToTheClientArea) {
    HWND w = popup("White", 0, 40, 30);
    RECT seen{};
    rec.setHandler([&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_PAINT || h != w) return std::nullopt;
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        seen = ps.rcPaint;
        EndPaint(h, &ps);
        return 0;
    });
    // The invalid corner {20,10,40,30} is clipped by the shrink to 30x20, leaving {20,10,30,20}.
    // The borderless popup makes client size equal window size.
    RECT corner{20, 10, 40, 30};
    InvalidateRect(w, &corner, FALSE);
    MoveWindow(w, 0, 0, 30, 20, TRUE);
    UpdateWindow(w);
    const RECT clipped{20, 10, 30, 20};
    EXPECT_TRUE(EqualRect(&seen, &clipped)) << seen.left << "," << seen.top << "-" << seen.right << "," << seen.bottom;
}

TEST_F(PaintTest, MovingAChildRepaintsWhatItUncovered) {
    HWND parent = popup("White", WS_CLIPCHILDREN, 6, 2);
    HWND child = rec.createChild("Red", parent, WS_VISIBLE, 0, 0, 2, 2);
    MessageRecorder::pump();
    // Moving the child from x 0 to x 4 uncovers columns 0..1, which the parent erases white.
    // Hiding the child then uncovers columns 4..5 the same way.
    MoveWindow(child, 4, 0, 2, 2, TRUE);
    MessageRecorder::pump();
    EXPECT_EQ(clientGrid(parent, RECT{0, 0, 6, 2}, kLegend), "....rr\n....rr");
    ShowWindow(child, SW_HIDE);
    MessageRecorder::pump();
    EXPECT_EQ(clientGrid(parent, RECT{0, 0, 6, 2}, kLegend), "......\n......");
}

// A parent without WS_CLIPCHILDREN erases over its children. When a child moves while the
// parent still waits to be painted, the parent's erase comes first and the child's after it,
// so that the child shows its own background, not the parent's.
TEST_F(PaintTest, AMovedChildIsErasedAfterAParentThatErasesOverIt) {
    struct Case {
        const char* name;
        DWORD parentStyle;
    } cases[] = {{"parent drawing over its children", 0}, {"parent clipping its children", WS_CLIPCHILDREN}};
    for (const Case& c : cases) {
        HWND parent = popup("White", c.parentStyle, 8, 2);
        HWND child = rec.createChild("Red", parent, WS_VISIBLE, 0, 0, 2, 2);
        MessageRecorder::pump();
        InvalidateRect(parent, nullptr, TRUE);
        // The child grows from 2 to 3 wide at x 4, so columns 4..6 are red and column 7 is white,
        // whether or not the parent clips its children.
        MoveWindow(child, 4, 0, 3, 2, TRUE);
        MessageRecorder::pump();
        EXPECT_EQ(clientGrid(parent, RECT{0, 0, 8, 2}, kLegend), "....rrr.\n....rrr.") << c.name;
        DestroyWindow(parent);
    }
}

}  // namespace
