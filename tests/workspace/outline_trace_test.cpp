// The outline tracer: outline pixels of small black-and-white pictures, their
// ordering, the corners, the small geometry helpers, and the viewer procedure
// tracing the active pane's image on the "calculate points" button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImageViewerProc.h"
#include "NewButton.h"
#include "OutlineTrace.h"
#include "pane_fixture.h"

namespace {

using Picture = std::vector<std::string>;  // 'x' black, '.' white; the top row first

// Flattens the picture row by row from the top, one flag per pixel, true for 'x'. When every row
// has the same length, pixel (x, y) sits at index y * width + x.
std::vector<bool> blackOf(const Picture& picture) {
    std::vector<bool> black;
    for (const std::string& row : picture)
        for (char c : row) black.push_back(c == 'x');
    return black;
}

// Float equality is exact. This works only because every test coordinate is a whole number that
// floats hold exactly. It lets EXPECT_EQ compare whole position lists.
struct XY {
    float x, y;
    bool operator==(const XY& other) const { return x == other.x && y == other.y; }
};

// Keeps only x and y, so expectations can ignore every other field of a record.
std::vector<XY> positions(const std::vector<PointRecord>& points) {
    std::vector<XY> out;
    for (const PointRecord& p : points) out.push_back({p.x, p.y});
    return out;
}

// The other fields of each record are left as PointRecord's default construction makes them.
std::vector<PointRecord> pointsAt(const std::vector<XY>& list) {
    std::vector<PointRecord> out;
    for (const XY& xy : list) {
        PointRecord p;
        p.x = xy.x;
        p.y = xy.y;
        p.z = 0.0f;
        out.push_back(p);
    }
    return out;
}

// Truncates each coordinate to int. It is meant only for failure messages, which show whole-pixel
// positions.
std::string show(const std::vector<XY>& list) {
    std::string text;
    for (const XY& xy : list) text += "(" + std::to_string(int(xy.x)) + "," + std::to_string(int(xy.y)) + ") ";
    return text;
}

struct OutlineCase {
    const char* name;
    Picture picture;
    std::vector<XY> outline;
};

// The expected lists follow the flattened scan order. A run may go on past the end of a row. In
// the plus shape, the run ending at (2, 1) is followed by (0, 2), which is the next index in the
// buffer. In the all-black square the nine pixels form one run, so the middle row adds nothing.
TEST(OutlinePixels, FirstOfARunItsOpenSidesAndThePixelAfterIt) {
    const OutlineCase cases[] = {
        {"single pixel",
         {"........", "........", "........", ".....x..", "........"},
         {{5, 3}, {6, 3}}},
        {"horizontal bar", {".......", ".......", ".xxxx..", "......."}, {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}},
        {"closed above and below inside a run",
         {".x.", "xxx", ".x."},
         {{1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}},
        // The border of the image counts as white: no read above the top row or below the bottom one.
        {"black to every border", {"xxx", "xxx", "xxx"}, {{0, 0}, {1, 0}, {2, 0}, {0, 2}, {1, 2}, {2, 2}}},
        {"all white", {"...", "..."}, {}},
    };
    for (const OutlineCase& c : cases) {
        std::vector<PointRecord> outline;
        // The width comes from the first row and the height from the row count, so all rows of a
        // picture must be equally long.
        appendOutlinePixels(blackOf(c.picture), static_cast<int>(c.picture[0].size()),
                            static_cast<int>(c.picture.size()), &outline);
        EXPECT_EQ(positions(outline), c.outline) << c.name << ": " << show(positions(outline));
    }
}

// The result is read back from the first argument, so the ordered walk is expected to end up
// there. For the shuffled line, the walk starts at (0, 0) and each step goes to the nearest
// remaining point: 1, then 2, then 3.
TEST(OutlineOrdering, WalksToTheNearerPointAndSurvivesFewPoints) {
    struct Case {
        const char* name;
        std::vector<XY> outline;
        std::vector<XY> ordered;
    } cases[] = {
        {"shuffled line", {{0, 0}, {2, 0}, {1, 0}, {3, 0}}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {"two points", {{4, 4}, {5, 4}}, {{4, 4}, {5, 4}}},
        {"one point", {{4, 4}}, {{4, 4}}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<PointRecord> outline = pointsAt(c.outline);
        std::vector<PointRecord> ordered;
        orderOutline(&outline, &ordered);
        EXPECT_EQ(positions(outline), c.ordered) << c.name << ": " << show(positions(outline));
    }
}

// In every case with points, index 0 leads the expected corner list. An empty outline gives an
// empty list.
TEST(OutlineCorners, SlopeChangesOfOneOrMore) {
    struct Case {
        const char* name;
        std::vector<XY> outline;
        std::vector<size_t> corners;
    } cases[] = {
        {"gentle bend", {{0, 0}, {1, 0}, {2, 0}, {2, 1}}, {0}},
        {"right angle", {{0, 0}, {1, 0}, {1, 1}, {1, 2}}, {0, 2}},
        {"single point", {{3, 3}}, {0}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(outlineCorners(pointsAt(c.outline)), c.corners) << c.name;
}

// The 3-4-5 triangle gives a distance of 5. With two control points the curve is the straight
// segment, so t 0.25 lands a quarter of the way to (8, 2), at (2, 0.5). With three evenly spaced
// points on the x axis, t 0.5 gives 0.25*0 + 2*0.5*0.5*4 + 0.25*8 = 4.
TEST(OutlineGeometry, DistanceAndBezier) {
    const std::vector<PointRecord> ends = pointsAt({{0, 0}, {3, 4}});
    EXPECT_FLOAT_EQ(pointDistance(ends[0], ends[1]), 5.0f);
    std::vector<PointRecord> controls = pointsAt({{0, 0}, {8, 2}});
    // The global pointer refers into the local vector. It is cleared at the end so it does not
    // outlive that storage.
    bezierControlPoints = controls.data();
    EXPECT_FLOAT_EQ(bezierX(1, 0, 0.25f, 0), 2.0f);
    EXPECT_FLOAT_EQ(bezierY(1, 0, 0.25f, 0), 0.5f);
    controls = pointsAt({{0, 0}, {4, 0}, {8, 0}});
    bezierControlPoints = controls.data();
    EXPECT_FLOAT_EQ(bezierX(2, 0, 0.5f, 0), 4.0f);
    bezierControlPoints = nullptr;
}

// ---- the viewer procedure on a pane of the image group

class ImageViewerTest : public PaneTest {
protected:
    // Points the viewer procedure at this fixture's group and empties the global outline lists, so
    // an earlier test's trace cannot leak into the expectations.
    void SetUp() override {
        PaneTest::SetUp();
        viewerGroup = group;
        outlinePoints.clear();
        orderedOutline.clear();
    }
    // Clears the global before the base teardown, so nothing points at the group once the test is
    // over.
    void TearDown() override {
        viewerGroup = nullptr;
        PaneTest::TearDown();
    }
    // Opens a picture ('x' black, '.' white) stored with a two-colour table.
    void openPicture(const Picture& picture) {
        // Black maps to 0x000000 and white to 0xFFFFFF. These are the two entries of the 8-bit
        // colour table passed to makeBmp.
        imagefiles::Picture colours;
        for (const std::string& row : picture) {
            colours.emplace_back();
            for (char c : row) colours.back().push_back(c == 'x' ? 0x000000 : 0xFFFFFF);
        }
        imagefiles::BmpOptions options;
        options.bitCount = 8;
        options.coloursUsed = 2;
        const std::string path =
            imagefiles::writeFile("outline.bmp", imagefiles::makeBmp(colours, options, {0x000000, 0xFFFFFF}));
        ASSERT_TRUE(pane->getBitmap()->loadBmp(paneHwnd, path.c_str()));
    }
    // Calls the procedure directly with the frame handle instead of going through the message
    // queue, so its return value can be checked.
    LRESULT send(UINT message, WPARAM wParam, LPARAM lParam) {
        return ImageViewerWndProc(frame, message, wParam, lParam);
    }
};

// The single black pixel gives the outline (5, 3), (6, 3), as in the outline test. Only one of
// these points reaches the pane, at the position of the first.
TEST_F(ImageViewerTest, CalculatePointsAddsTheOutlineCornersOfTheActiveImage) {
    openPicture({"........", "........", "........", ".....x..", "........", "........"});
    NewButton* other = createNewButton(frame, nullptr, 0, 0, 20, 20, "other", "other points", false);
    NewButton* calculate = createNewButton(frame, nullptr, 0, 30, 20, 20, "calc", "calculate points", false);

    EXPECT_EQ(send(WM_COMMAND, 0, reinterpret_cast<LPARAM>(other->getHwnd())), 0);
    EXPECT_EQ(pane->numPoints(), 0) << "another button's command does nothing";

    EXPECT_EQ(send(WM_COMMAND, 0, reinterpret_cast<LPARAM>(calculate->getHwnd())), 0);
    EXPECT_EQ(positions(outlinePoints), (std::vector<XY>{{5, 3}, {6, 3}})) << "rows counted from the top";
    ASSERT_EQ(pane->numPoints(), 1);
    EXPECT_EQ(point(0).x, 5.0f);
    EXPECT_EQ(point(0).y, 3.0f);
}

TEST_F(ImageViewerTest, PaintIsPassedToTheActivePaneAndValidatesTheViewer) {
    openImage(20, 20);
    InvalidateRect(frame, nullptr, TRUE);
    InvalidateRect(paneHwnd, nullptr, TRUE);
    EXPECT_EQ(send(WM_PAINT, 0, 0), 0);
    RECT dirty;
    EXPECT_FALSE(GetUpdateRect(frame, &dirty, FALSE)) << "the viewer's own window is validated";
    EXPECT_FALSE(GetUpdateRect(paneHwnd, &dirty, FALSE)) << "the pane painted itself";
}

// Two clicks set the modified flag. The first button-down clears the flag and leaves one click in
// the list. Once viewerGroup is null, every message still returns 0 and touches nothing.
TEST_F(ImageViewerTest, ClicksOfThePaneAreConsumedOneAtATime) {
    openImage(20, 20);
    PointRecord click;
    pane->addMouseClick(click);
    pane->addMouseClick(click);
    ASSERT_TRUE(group->isModified());
    send(WM_LBUTTONDOWN, 0, 0);
    EXPECT_FALSE(group->isModified());
    EXPECT_EQ(pane->lists.mouseClickList().size(), 1u);
    send(WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(pane->lists.mouseClickList().size(), 1u) << "nothing new since the last one";

    viewerGroup = nullptr;
    EXPECT_EQ(send(WM_LBUTTONDOWN, 0, 0), 0);
    EXPECT_EQ(send(WM_VSCROLL, SB_LINEDOWN, 0), 0) << "no panel: nothing to scroll";
    EXPECT_EQ(send(WM_PAINT, 0, 0), 0) << "no group: nothing to paint";
    EXPECT_EQ(send(WM_COMMAND, 0, 0), 0);
}

}  // namespace
