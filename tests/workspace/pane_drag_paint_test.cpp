// Drag amounts, pending transforms applied once, painting, zoom, scrolling and
// mesh-update requests.
#include <cmath>

#include "pane_fixture.h"

namespace {

// Colours are written as 0xRRGGBB, the same form the pixel helper returns.
const uint32_t kGrey = 0x808080, kGreen = 0x00FF00, kBlack = 0x000000, kRed = 0xFF0000, kBlue = 0x0000FF;

// One drag of the selected pair under a toolbar mode and a zoom.
struct DragCase {
    const char* name;
    int mode;  // toolbar command
    float zoom;
    int dx, dy;  // one mouse move, client pixels
    std::vector<PanePoint> expected;  // image space, after the paint
};

TEST_F(PaneTest, DragAmountsOfMoveRotateAndScale) {
    const double c = std::cos(1.0), s = std::sin(1.0);
    // Two points about the centroid (100, 100): offsets (+-20, 0).
    const DragCase cases[] = {
        {"move", CommandId::MoveMode, 1.0f, 4, -3, {{84, 97}, {124, 97}}},
        {"move at zoom 2 is half in image pixels", CommandId::MoveMode, 2.0f, 10, 0, {{85, 100}, {125, 100}}},
        {"rotate 10 down turns by 1 radian clockwise", CommandId::RotateMode, 1.0f, 0, 10,
         {{float(100 - 20 * c), float(100 - 20 * s)}, {float(100 + 20 * c), float(100 + 20 * s)}}},
        {"rotate ignores horizontal motion", CommandId::RotateMode, 1.0f, 25, 0, {{80, 100}, {120, 100}}},
        {"rotate at zoom 2 about the same centroid", CommandId::RotateMode, 2.0f, 0, 10,
         {{float(100 - 20 * c), float(100 - 20 * s)}, {float(100 + 20 * c), float(100 + 20 * s)}}},
        {"scale 5 right is 1.1 across", CommandId::ScaleMode, 1.0f, 5, 0, {{78, 100}, {122, 100}}},
        {"scale 50 left collapses", CommandId::ScaleMode, 1.0f, -50, 0, {{100, 100}, {100, 100}}},
        {"scale at zoom 2", CommandId::ScaleMode, 2.0f, 5, 0, {{78, 100}, {122, 100}}},
    };
    openImage(256, 256);
    addPoints({{80, 100}, {120, 100}});
    for (const auto& k : cases) {
        // Each case moved the points, so they go back to their start before the next drag.
        pane->pointList().front().x = 80, pane->pointList().front().y = 100;
        pane->pointList().back().x = 120, pane->pointList().back().y = 100;
        pane->zoom = k.zoom;
        command(k.mode);
        group->selectAllPoints();
        // Press on the first point keeps the selection with Shift and takes the pivot.
        const int px = static_cast<int>(80 * k.zoom), py = static_cast<int>(100 * k.zoom) + 30;
        keyDown(VK_SHIFT);
        moveTo(px, py);
        press(px, py);
        moveTo(px + k.dx, py + k.dy);
        release(px + k.dx, py + k.dy);
        keyUp(VK_SHIFT);
        // A pending flag still set here would mean the release left a transform unapplied.
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(point(i).x, k.expected[i].x, 1e-3) << k.name << " point " << i;
            EXPECT_NEAR(point(i).y, k.expected[i].y, 1e-3) << k.name << " point " << i;
            EXPECT_FALSE(point(i).transformPending) << k.name;
        }
    }
}

// A drag moves every point that carries the index of a selected point, selected
// or not, whatever order the indices come in and however far apart; the others stay.
TEST_F(PaneTest, PointsSharingASelectedIndexMoveWithIt) {
    struct Case {
        const char* name;
        int indices[5];
    };
    // The third and the fifth point share the indices of the two that get selected.
    const Case cases[] = {
        {"vertex numbers", {7, 3, 7, 9, 3}},
        {"far apart and negative", {70000, -2, 70000, 5, -2}},
    };
    // The client y of 130 used below is the image y of 100 with the 30-pixel offset added.
    openImage(256, 256);
    addPoints({{40, 100}, {80, 100}, {120, 100}, {160, 100}, {200, 100}});
    command(CommandId::MoveMode);
    // Trace for the first case: selecting points 4 and 0 selects indices 3 and 7. Points 1 and 2
    // carry those indices too, so all four move by (4, -5). Point 3, with index 9, stays.
    for (const Case& c : cases) {
        const float startX[] = {40, 80, 120, 160, 200};
        int n = 0;
        for (PointRecord& p : pane->pointList()) {
            p.index = c.indices[n];
            p.x = startX[n++];
            p.y = 100;
            // Clears selection and stickiness so the previous case's selection does not carry
            // over.
            p.selected = 0;
            p.sticky = 0;
        }
        // Shift-click the point at 200, then Shift-drag the one at 40 by (4, -5).
        keyDown(VK_SHIFT);
        moveTo(200, 130);
        press(200, 130);
        release(200, 130);
        moveTo(40, 130);
        press(40, 130);
        moveTo(44, 125);
        release(44, 125);
        keyUp(VK_SHIFT);
        const bool moves[] = {true, true, true, false, true};
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(point(i).x, startX[i] + (moves[i] ? 4 : 0), 1e-3) << c.name << " point " << i;
            EXPECT_NEAR(point(i).y, moves[i] ? 95 : 100, 1e-3) << c.name << " point " << i;
        }
    }
}

// moveTo always sends MK_LBUTTON. The point staying at 100 therefore shows that the pane tracks
// its own press, not the wParam flag.
TEST_F(PaneTest, MovesWithTheButtonUpOnlyRecordThePosition) {
    openImage(256, 256);
    addPoints({{100, 100}});
    moveTo(50, 50);
    moveTo(100, 130);
    EXPECT_FLOAT_EQ(point(0).x, 100.0f);
    // The 3-pixel move is measured from (100, 130), the last recorded position, not from (50, 50).
    press(100, 130);
    moveTo(103, 130);  // measured from the last recorded position
    release(103, 130);
    EXPECT_FLOAT_EQ(point(0).x, 103.0f);
    // Further paints apply nothing more.
    command(CommandId::UpdateMesh);
    SendMessageA(paneHwnd, WM_PAINT, 0, 0);
    EXPECT_FLOAT_EQ(point(0).x, 103.0f);
}

// The pressed point is drawn at client (104, 130), with its marker three pixels to each side. The
// edge from it down to (100, 230) crosses y 180 at x 102 once repainted, and at x 100 before that.
TEST_F(PaneTest, MarkersFollowAtOnceAndEdgesOnePaintBehind) {
    openImage(256, 256, kGrey);
    addPoints({{100, 100}, {100, 200}});
    group->addEdge(0, 1);
    moveTo(100, 130);
    press(100, 130);
    moveTo(104, 130);
    // Selected marker: green square with corners (101, 127) and (107, 133).
    EXPECT_EQ(pixel(107, 130), kGreen);
    EXPECT_EQ(pixel(101, 130), kGreen);
    EXPECT_EQ(pixel(100, 180), kBlack) << "the edge is still where the point was";
    EXPECT_EQ(pixel(102, 180), kGrey);
    InvalidateRect(paneHwnd, nullptr, TRUE);
    SendMessageA(paneHwnd, WM_PAINT, 0, 0);
    EXPECT_EQ(pixel(100, 180), kGrey) << "caught up";
    EXPECT_EQ(pixel(102, 180), kBlack) << "caught up";
    EXPECT_EQ(pixel(107, 130), kGreen) << "the marker moved no further";
    release(104, 130);
}

// Indices 0 to 3 pick black, red, green and blue. The cases 7 and -1 both expect black. With
// meshReady 0 no edge is drawn, so the background shows. The edge between client (50, 80) and
// (150, 80) passes through (100, 80).
TEST_F(PaneTest, LineColoursAndMeshReady) {
    openImage(256, 256, kGrey);
    addPoints({{50, 50}, {150, 50}});
    group->addEdge(0, 1);
    const struct {
        int index;
        BYTE ready;
        uint32_t colour;
    } cases[] = {{0, 1, kBlack}, {1, 1, kRed}, {2, 1, kGreen}, {3, 1, kBlue}, {7, 1, kBlack}, {-1, 1, kBlack},
                 {1, 0, kGrey}};
    for (const auto& c : cases) {
        lineColourIndex = c.index;
        meshReady = c.ready;
        InvalidateRect(paneHwnd, nullptr, TRUE);
        SendMessageA(paneHwnd, WM_PAINT, 0, 0);
        EXPECT_EQ(pixel(100, 80), c.colour) << "line colour " << c.index << ", meshReady " << int(c.ready);
    }
}

// Selected markers lie over the others, whether the paint gathers the markers or,
// with a guide to draw, paints point by point.
TEST_F(PaneTest, SelectedMarkersLieOverTheOthersWithAndWithoutGuides) {
    // The grid starts at client (96, 126), so column 1 is x 97. The unselected marker covers x 97
    // to 103 and the selected one x 101 to 107. Green wins on the overlap at 101 to 103. The guide
    // is the black column at x 100, running past the marker rows.
    struct Case {
        const char* name;
        bool guide;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"no guides", false,
         {".............", ".xxxxggggggg.", ".x...g.x...g.", ".x...g.x...g.", ".x...g.x...g.", ".x...g.x...g.",
          ".x...g.x...g.", ".xxxxggggggg.", "............."}},
        {"a guide through the other point", true,
         {"....x........", ".xxxxggggggg.", ".x..xg.x...g.", ".x..xg.x...g.", ".x..xg.x...g.", ".x..xg.x...g.",
          ".x..xg.x...g.", ".xxxxggggggg.", "....x........"}},
    };
    // Both points lie within a few pixels of each other, so their markers overlap.
    openImage(256, 256, kGrey);
    addPoints({{100, 100}, {104, 100}});
    const std::map<uint32_t, char> legend = {{kGrey, '.'}, {kGreen, 'g'}, {kBlack, 'x'}};
    for (const Case& c : cases) {
        PointRecord& other = pane->pointList().front();
        other.selected = 0;
        other.verticalGuide = c.guide ? 1 : 0;
        pane->pointList().back().selected = 1;
        InvalidateRect(paneHwnd, nullptr, TRUE);
        SendMessageA(paneHwnd, WM_PAINT, 0, 0);
        std::string expected;
        for (const std::string& row : c.rows) expected += row + "\n";
        expected.pop_back();
        EXPECT_EQ(testsupport::clientGrid(paneHwnd, RECT{96, 126, 109, 135}, legend), expected) << c.name;
    }
}

// The point shows at client (100, 130). Its marker's border runs from x 97 to 103 and y 127 to
// 133, matching columns and rows 1 to 7 of the grid.
TEST_F(PaneTest, MarkerCornersAreTruncatedTowardZero) {
    openImage(256, 256, kGrey);
    addPoints({{100, 100}});
    group->selectAllPoints();
    InvalidateRect(paneHwnd, nullptr, TRUE);
    SendMessageA(paneHwnd, WM_PAINT, 0, 0);
    const std::map<uint32_t, char> legend = {{kGrey, '.'}, {kGreen, 'g'}};
    EXPECT_EQ(testsupport::clientGrid(paneHwnd, RECT{96, 126, 105, 135}, legend),
              ".........\n"
              ".ggggggg.\n"
              ".g.....g.\n"
              ".g.....g.\n"
              ".g.....g.\n"
              ".g.....g.\n"
              ".g.....g.\n"
              ".ggggggg.\n"
              ".........");
}

// The pending request survives a paint with no points. The first paint with three points calls the
// refresh twice, each call seeing 3 points, and then clears the request.
TEST_F(PaneTest, UpdateRequestsRefreshTwiceAndWaitForPoints) {
    openImage(64, 64);
    command(CommandId::UpdateMesh);
    EXPECT_TRUE(meshRefreshCalls().empty());
    EXPECT_EQ(meshUpdatePending, 1) << "kept while the pane has no points";
    addPoints({{10, 10}, {20, 20}, {30, 30}});
    SendMessageA(paneHwnd, WM_PAINT, 0, 0);
    EXPECT_EQ(meshRefreshCalls(), (std::vector<int>{3, 3}));
    EXPECT_EQ(meshUpdatePending, 0);
    SendMessageA(paneHwnd, WM_PAINT, 0, 0);
    EXPECT_EQ(meshRefreshCalls().size(), 2u) << "a later paint refreshes no more";

    // Every pending transform is applied once although the refresh reads the points.
    group->selectAllPoints();
    keyDown(VK_SHIFT);
    moveTo(10, 40);
    press(10, 40);
    // Set after the press, so only the release sees the automatic update. The release adds two
    // more refreshes, and each x moves by exactly 5: 10 to 15, 20 to 25, 30 to 35.
    autoUpdateMesh = 1;
    moveTo(15, 40);
    release(15, 40);
    keyUp(VK_SHIFT);
    EXPECT_EQ(meshRefreshCalls().size(), 4u) << "release with the automatic update";
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(point(i).x, 10.0f * (i + 1) + 5.0f) << i;

    meshRefreshCalls().clear();
    autoUpdateMesh = 0;
    press(200, 200);
    release(200, 200);
    EXPECT_TRUE(meshRefreshCalls().empty()) << "no request without the option";
}

// A pending update with a point would refresh on any paint. The empty call list shows that none of
// the three mode commands painted. The last command, MoveMode, sets the drag mode.
TEST_F(PaneTest, ModeCommandsDoNotRepaint) {
    openImage(64, 64);
    command(CommandId::UpdateMesh);  // pending, no points
    addPoints({{10, 10}});
    for (int id : {CommandId::ScaleMode, CommandId::RotateMode, CommandId::MoveMode}) command(id);
    EXPECT_TRUE(meshRefreshCalls().empty());
    EXPECT_EQ(dragMode, TransformMode::Move);
}

// The tile width is 100 times the zoom.
struct ZoomCase {
    const char* name;
    std::vector<int> commands;
    float zoom;
    int tileWidth;  // of a 100 x 60 image
};

// Zoom in steps 1.5 and then 2.0. Zoom out from 1 gives 0.5, and a second zoom out stays at 0.5.
// Each step resets the offsets to 0 and -30.
TEST_F(PaneTest, ZoomStepsRebuildTheTilesAndResetTheOffsets) {
    const ZoomCase cases[] = {
        {"in once", {CommandId::ZoomIn}, 1.5f, 150},
        {"in twice", {CommandId::ZoomIn, CommandId::ZoomIn}, 2.0f, 200},
        {"out once", {CommandId::ZoomOut}, 0.5f, 50},
        {"out below the least zoom keeps the image", {CommandId::ZoomOut, CommandId::ZoomOut}, 0.5f, 50},
    };
    for (const auto& c : cases) {
        openImage(100, 60, kRed);
        for (int id : c.commands) command(id);
        EXPECT_FLOAT_EQ(pane->zoom, c.zoom) << c.name;
        EXPECT_EQ(pane->scrollX, 0) << c.name;
        EXPECT_EQ(pane->scrollY, -30) << c.name;
        const int tw = c.tileWidth, th = static_cast<int>(60 * c.zoom);
        // Tiles from (0, 30), tw by th each, two across and two down.
        EXPECT_EQ(pixel(tw - 1, 30 + th - 1), kRed) << c.name;
        EXPECT_EQ(pixel(tw, 30 + th), kRed) << c.name;
        // The client is 350 pixels wide. At zoom 2 the point past the second tile, at x 401, lies
        // off the client, so that check is skipped.
        if (2 * tw + 1 < 350) {
            EXPECT_NE(pixel(2 * tw + 1, 40), kRed) << c.name;
        }
        EXPECT_NE(pixel(5, 30 + 2 * th + 1), kRed) << c.name;
        EXPECT_NE(pixel(5, 28), kRed) << c.name << ": 30 pixels down";
        EXPECT_TRUE(shownErrorBoxes().empty()) << c.name;
    }
}

// Repeat counts are brought into 1 to 64. Zero and negative counts give one tile, and two billion
// gives 64. With 4-pixel tiles, 64 of them span 256 pixels, inside the 350 by 650 client.
TEST_F(PaneTest, RepeatCountsPaintBetweenOneAndSixtyFourTiles) {
    const struct {
        const char* name;
        int repeat;
        int tiles;
    } cases[] = {{"zero", 0, 1}, {"negative", -2, 1}, {"three", 3, 3}, {"huge", 2000000000, 64}};
    for (const auto& c : cases) {
        repeatHorizontal = repeatVertical = c.repeat;
        openImage(4, 4, kRed);
        repaintNow(group);
        // The tiles start 30 pixels down, so the last one ends at (extent - 1, 30 + extent - 1).
        const int extent = 4 * c.tiles;
        EXPECT_EQ(pixel(extent - 1, 30 + extent - 1), kRed) << c.name << ": last tile";
        EXPECT_NE(pixel(extent, 30), kRed) << c.name << ": one column too many";
        EXPECT_NE(pixel(0, 30 + extent), kRed) << c.name << ": one row too many";
    }
}

// With no image loaded, both zoom commands leave the zoom at 1 and show no error box.
TEST_F(PaneTest, ZoomWithoutAnImageChangesNothing) {
    command(CommandId::ZoomIn);
    command(CommandId::ZoomOut);
    EXPECT_FLOAT_EQ(pane->zoom, 1.0f);
    EXPECT_TRUE(shownErrorBoxes().empty());
}

struct ScrollCase {
    const char* name;
    bool vertical;
    int start;
    WPARAM request;
    int expected;
};

// WM_SIZE gives the bars the 350 by 650 client. The maximum is the content extent minus the client
// size, plus 20. The resize test gives 830 = 2 * 400 + 30 for a 400-wide image, so 2030 here fits
// two 1000-pixel tiles plus the 30-pixel offset.
TEST_F(PaneTest, ScrollCodesMoveAndClampThePosition) {
    openImage(1000, 1000);
    RECT client;
    GetClientRect(paneHwnd, &client);
    ASSERT_EQ(client.right, 350);
    ASSERT_EQ(client.bottom, 650);
    SendMessageA(paneHwnd, WM_SIZE, 0, MAKELPARAM(350, 650));
    BitmapHolder* h = pane->getBitmap();
    const int hmax = h->horizontalScrollBar.maxscroll, vmax = h->verticalScrollBar.maxscroll;
    EXPECT_EQ(hmax, 2030 - 350 + 20);
    EXPECT_EQ(vmax, 2030 - 650 + 20);
    // The thumb codes carry the position as an unsigned WORD. Getting -30 and -12 back requires
    // the pane to read it as signed. Vertical positions clamp below at -30 and above at vmax.
    const ScrollCase cases[] = {
        {"line right", false, 0, SB_LINERIGHT, 17},
        {"line left at 0 stays", false, 0, SB_LINELEFT, 0},
        {"page right", false, 10, SB_PAGERIGHT, 10 + 87},
        {"line down", true, 0, SB_LINEDOWN, 32},
        {"page down", true, 0, SB_PAGEDOWN, 162},
        {"page up clamps at -30", true, -20, SB_PAGEUP, -30},
        {"page down clamps at the maximum", true, 1400, SB_PAGEDOWN, vmax},
        {"thumb to 50", true, 0, MAKEWPARAM(SB_THUMBTRACK, 50), 50},
        {"thumb to the top, -30", true, 0, MAKEWPARAM(SB_THUMBTRACK, static_cast<WORD>(-30)), -30},
        {"thumb position -12", true, 0, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(-12)), -12},
        {"end of scroll", true, 77, SB_ENDSCROLL, 77},
    };
    for (const auto& c : cases) {
        ScrollBar& bar = c.vertical ? h->verticalScrollBar : h->horizontalScrollBar;
        bar.position = c.start;
        SendMessageA(paneHwnd, c.vertical ? WM_VSCROLL : WM_HSCROLL, c.request, 0);
        EXPECT_EQ(bar.position, c.expected) << c.name;
        // The pane's scroll offset must mirror the bar position after every code.
        EXPECT_EQ(c.vertical ? pane->scrollY : pane->scrollX, c.expected) << c.name;
    }
}

// The bar is set to 0 while pane->scrollY keeps -30. The marker at x 47 to 53 on row 50 and the
// image row at the top show that painting follows the bar.
TEST_F(PaneTest, ImageAndPointsShareTheScrollOffsets) {
    openImage(100, 100, kGrey);
    addPoints({{50, 50}});
    group->selectAllPoints();
    // The bars move without the pane hearing of it, as a frame resize does.
    pane->getBitmap()->verticalScrollBar.position = 0;
    InvalidateRect(paneHwnd, nullptr, TRUE);
    SendMessageA(paneHwnd, WM_PAINT, 0, 0);
    EXPECT_EQ(pixel(53, 50), kGreen) << "the marker sits on the image, not 30 pixels below it";
    EXPECT_EQ(pixel(0, 0), kGrey) << "the image's first row at the top";
    // The hit test uses the same offset, so a press at client (50, 50) finds the point at image
    // (50, 50).
    press(50, 50);
    release(50, 50);
    EXPECT_EQ(selectedIndices(), std::vector<int>{0});
}

// SetWindowPos alone, without an explicit WM_SIZE, updates both bars to 300 by 300. The maxima are
// 2 * 400 + 30 - 300 + 20 and 2 * 300 + 30 - 300 + 20.
TEST_F(PaneTest, ResizeGivesTheBarsTheClientSize) {
    openImage(400, 300);
    SetWindowPos(paneHwnd, nullptr, 350, 0, 300, 300, 0);
    BitmapHolder* h = pane->getBitmap();
    EXPECT_EQ(h->horizontalScrollBar.windowWidth, 300);
    EXPECT_EQ(h->verticalScrollBar.windowHeight, 300);
    EXPECT_EQ(h->horizontalScrollBar.maxscroll, 830 - 300 + 20);
    EXPECT_EQ(h->verticalScrollBar.maxscroll, 630 - 300 + 20);
}

// The grey level 0x40 shows as 0x404040. With 40 by 20 tiles, x 50 falls in the second tile across
// and y 30 in the second row.
TEST_F(PaneTest, APgmIsShownAtOnce) {
    const std::vector<uint8_t> grey(40 * 20, 0x40);
    const std::string path = imagefiles::writeFile("pane.pgm", imagefiles::makePgm(40, 20, grey));
    pane->getBitmap()->loadImageFile(paneHwnd, path.c_str(), 0);
    EXPECT_TRUE(shownErrorBoxes().empty());
    EXPECT_EQ(pixel(10, 10), 0x404040u);
    EXPECT_EQ(pixel(50, 10), 0x404040u) << "second tile";
    EXPECT_EQ(pixel(10, 30), 0x404040u) << "second row";
}

TEST_F(PaneTest, ThePaintNeverDrawsOverTheToolbar) {
    // A child where the toolbar sits, in a colour the image does not have.
    HWND toolbar = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 28, paneHwnd, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(toolbar, nullptr);
    openImage(200, 200, 0xC00000);
    addPoints({{20, 5}, {60, 10}});
    // With both offsets at 0, the first row of tiles and the marker at (20, 5) lie under the
    // 28-pixel child.
    pane->getBitmap()->verticalScrollBar.position = 0;  // the first row of tiles from the very top
    pane->scrollY = 0;
    // Paints the child first, so its own colour can be sampled and later compared.
    RedrawWindow(paneHwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const uint32_t toolbarColour = testsupport::clientPixel(toolbar, 150, 14);
    ASSERT_NE(toolbarColour, 0xC00000u);
    // The pane repaints as its commands do: invalidate, then WM_PAINT at once.
    for (int i = 0; i < 3; ++i) {
        InvalidateRect(paneHwnd, nullptr, TRUE);
        SendMessageA(paneHwnd, WM_PAINT, 0, 0);
        EXPECT_EQ(testsupport::clientPixel(toolbar, 150, 14), toolbarColour) << "paint " << i;
        EXPECT_EQ(testsupport::clientPixel(toolbar, 20, 5), toolbarColour) << "a marker under the toolbar";
    }
    EXPECT_EQ(pixel(150, 60), 0xC00000u) << "the image shows below the toolbar";
    DestroyWindow(toolbar);
}

}  // namespace
