// Picking points, the modifier rules, the rubber band and sticky selection.
#include <cmath>

#include "pane_fixture.h"
#include "user/input.h"

namespace {

// One press against a single point placed in image space.
struct HitCase {
    const char* name;
    float zoom;
    PanePoint point;  // image space
    int x, y;         // client press
    bool hits;
};

// A hit needs both screen distances below 10. At zoom 2, image (50, 40) shows at (100, 110). A
// press at (110, 110) is 10 off in x and misses; one at (91, 119) is 9 and 9 off and hits.
TEST_F(PaneTest, PressFindsAPointWithinTenPixelsAtAnyZoom) {
    openImage(256, 256);
    const HitCase cases[] = {
        {"zoom 1, shown at (100, 130), press at (109, 139)", 1.0f, {100, 100}, 109, 139, true},
        {"zoom 1, the box is strict", 1.0f, {100, 100}, 110, 130, false},
        {"zoom 1, strict upwards", 1.0f, {100, 100}, 100, 120, false},
        {"zoom 1, just inside upwards", 1.0f, {100, 100}, 91, 121, true},
        {"zoom 2, shown at (100, 110), press at (105, 112)", 2.0f, {50, 40}, 105, 112, true},
        {"zoom 2, box in screen pixels", 2.0f, {50, 40}, 110, 110, false},
        {"zoom 2, nine screen pixels", 2.0f, {50, 40}, 91, 119, true},
    };
    // One point is reused, moved and rezoomed for each case.
    addPoints({{0, 0}});
    for (const auto& c : cases) {
        PointRecord* stored = &pane->pointList().front();
        stored->x = c.point.x;
        stored->y = c.point.y;
        pane->zoom = c.zoom;
        press(c.x, c.y);
        release(c.x, c.y);
        EXPECT_EQ(selectedIndices(), c.hits ? std::vector<int>{0} : std::vector<int>{}) << c.name;
    }
}

TEST_F(PaneTest, TheNearestPointWinsAndTheEarlierOneOnATie) {
    openImage(256, 256);
    addPoints({{100, 100}, {104, 100}, {96, 100}, {103, 100}});
    // Point 2 at 96 is 6 away. Point 3 wins at distance 1 even though it comes last in the list.
    press(102, 130);  // 2 from point 0, 2 from point 1, 1 from point 3
    release(102, 130);
    EXPECT_EQ(selectedIndices(), std::vector<int>{3});
    press(100, 130);  // 0 from point 0
    release(100, 130);
    EXPECT_EQ(selectedIndices(), std::vector<int>{0});
    press(98, 130);  // 2 from points 0 and 2: the earlier in the list
    release(98, 130);
    EXPECT_EQ(selectedIndices(), std::vector<int>{0});
}

TEST_F(PaneTest, ShiftAddsCtrlTogglesAndAPlainPressStartsAgain) {
    openImage(256, 256);
    // Points 2 and 3 share a position, so a press there picks point 2, the earlier one.
    addPoints({{20, 20}, {60, 20}, {100, 20}, {100, 20}});
    struct Step {
        const char* name;
        UINT key;  // 0 none
        int x, y;
        std::vector<int> selected;
    } steps[] = {
        {"plain press on 0", 0, 20, 20, {0}},
        {"shift press on 1 adds it", VK_SHIFT, 60, 20, {0, 1}},
        {"shift press on a selected point keeps the selection", VK_SHIFT, 20, 20, {0, 1}},
        {"ctrl press on 1 deselects it", VK_CONTROL, 60, 20, {0}},
        {"ctrl press on 2 selects only the candidate", VK_CONTROL, 100, 20, {0, 2}},
        {"ctrl press on 2 again deselects both at its position", VK_CONTROL, 100, 20, {0}},
        {"plain press on 1 leaves only it", 0, 60, 20, {1}},
    };
    for (const auto& s : steps) {
        if (s.key) keyDown(s.key);
        // Image y plus 30 gives the client y at zoom 1.
        press(s.x, s.y + 30);
        release(s.x, s.y + 30);
        if (s.key) keyUp(s.key);
        EXPECT_EQ(selectedIndices(), s.selected) << s.name;
    }
}

TEST_F(PaneTest, ABandSelectsStrictlyInsideAndKeepsStickyPoints) {
    openImage(256, 256);
    // Client positions (image y + 30): inside, on the left edge, on the top edge, outside.
    addPoints({{150, 70}, {100, 70}, {150, 20}, {250, 70}});
    // The band runs from (200, 150) to (100, 50). Point 0 at client (150, 100) is inside. Points 1
    // and 2 lie on its left and top edges and stay out.
    moveTo(200, 150);
    press(200, 150);
    moveTo(100, 50);
    EXPECT_EQ(selectedIndices(), std::vector<int>{0}) << "strictly between x 100..200 and y 50..150";
    // The selection follows the band while it is dragged. Once the band shrinks to end at (199,
    // 149), point 0 falls outside and is dropped.
    moveTo(190, 140);
    moveTo(199, 149);
    EXPECT_EQ(selectedIndices(), std::vector<int>{}) << "a band that shrinks away leaves the point";
    moveTo(100, 50);
    release(100, 50);
    EXPECT_EQ(selectedIndices(), std::vector<int>{0});

    // Sticky from the release: a shift band elsewhere keeps it and adds.
    keyDown(VK_SHIFT);
    // The shift band from (240, 90) to (260, 110) takes in point 3 at client (250, 100).
    press(240, 90);
    moveTo(260, 110);
    EXPECT_EQ(selectedIndices(), (std::vector<int>{0, 3}));
    moveTo(241, 91);
    EXPECT_EQ(selectedIndices(), std::vector<int>{0}) << "the sticky point stays, the band's point goes";
    release(241, 91);
    keyUp(VK_SHIFT);

    // A plain band clears stickiness first.
    press(5, 5);
    moveTo(6, 6);
    EXPECT_EQ(selectedIndices(), std::vector<int>{});
    release(6, 6);
}

// The input is injected at screen level, so the button events are routed by capture instead of
// being sent straight to the pane.
TEST_F(PaneTest, ThePaneHoldsTheMouseFromPressToRelease) {
    openImage(256, 256);
    addPoints({{100, 100}});
    POINT start = {100, 130};
    ClientToScreen(paneHwnd, &start);
    plat::user::injectMouseMove(start.x, start.y);
    plat::user::injectMouseButton(plat::user::MouseButton::Left, true, start.x, start.y);
    testsupport::MessageRecorder::pump();
    EXPECT_EQ(GetCapture(), paneHwnd);
    // Drag out to the left over the frame, and let go there.
    plat::user::injectMouseMove(start.x - 200, start.y);
    plat::user::injectMouseButton(plat::user::MouseButton::Left, false, start.x - 200, start.y);
    testsupport::MessageRecorder::pump();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(pane->isMouseDown()) << "the release outside reached the pane";
    EXPECT_FLOAT_EQ(point(0).x, -100.0f) << "moves outside the pane carry negative client positions";
    EXPECT_FLOAT_EQ(point(0).y, 100.0f);
}

// The press is aimed at where the base window's client would be. The point must then belong to
// another window.
TEST_F(PaneTest, TheHiddenBaseWindowTakesNoInput) {
    HWND base = group->getBaseWindow()->getHwnd();
    EXPECT_FALSE(IsWindowVisible(base));
    POINT inside = {150, 20};  // base window client, were it shown
    ClientToScreen(base, &inside);
    recorder.clear();
    plat::user::injectMouseButton(plat::user::MouseButton::Left, true, inside.x, inside.y);
    plat::user::injectMouseButton(plat::user::MouseButton::Left, false, inside.x, inside.y);
    testsupport::MessageRecorder::pump();
    EXPECT_NE(WindowFromPoint(inside), base);
}

// No points exist, so the press selects nothing. The pivot must still hold finite numbers.
TEST_F(PaneTest, APressWithNothingSelectedLeavesAFinitePivot) {
    openImage(64, 64);
    press(5, 5);
    EXPECT_TRUE(std::isfinite(selectionPivot.x));
    EXPECT_TRUE(std::isfinite(selectionPivot.y));
    release(5, 5);
}

}  // namespace
