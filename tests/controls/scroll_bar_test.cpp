#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "ProcessOptions.h"
#include "ScrollBar.h"
#include "message_recorder.h"

using testsupport::MessageRecorder;

namespace {

struct Range {
    int min;
    int max;
    bool operator==(const Range& other) const { return min == other.min && max == other.max; }
};

std::ostream& operator<<(std::ostream& out, const Range& range) { return out << "[" << range.min << ", " << range.max << "]"; }

class ImageScrollBars : public ::testing::Test {
protected:
    void SetUp() override {
        InitCommonControls();  // as the program's entry does
        repeatHorizontal = 2;
        repeatVertical = 2;
        recorder.registerClass("ScrollHost");
        frame = recorder.createTop("ScrollHost", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 700, 700);
        pane = recorder.createChild("ScrollHost", frame, WS_CHILD | WS_VISIBLE, 100, 50, 300, 300);
        horizontal.create(false, pane, nullptr);
        vertical.create(true, pane, nullptr);
    }
    static Range range(const ScrollBar& bar) {
        Range r = {0, 0};
        GetScrollRange(bar.hwnd, SB_CTL, &r.min, &r.max);
        return r;
    }
    // The bar's rectangle in the pane's client coordinates.
    RECT placement(const ScrollBar& bar) {
        RECT rect;
        GetWindowRect(bar.hwnd, &rect);
        POINT origin = {0, 0};
        ClientToScreen(pane, &origin);
        OffsetRect(&rect, -origin.x, -origin.y);
        return rect;
    }

    MessageRecorder recorder;
    HWND frame = nullptr;
    HWND pane = nullptr;
    ScrollBar horizontal;
    ScrollBar vertical;
};

TEST_F(ImageScrollBars, BarsLieAlongTheBottomAndRightEdges) {
    ASSERT_TRUE(horizontal.created);
    ASSERT_TRUE(vertical.created);
    RECT h = placement(horizontal), v = placement(vertical);
    EXPECT_EQ(h.left, 0);
    EXPECT_EQ(h.top, 285);
    EXPECT_EQ(h.right, 285);
    EXPECT_EQ(h.bottom, 300);
    EXPECT_EQ(v.left, 285);
    EXPECT_EQ(v.top, 0);
    EXPECT_EQ(v.right, 300);
    EXPECT_EQ(v.bottom, 285);
    EXPECT_EQ(horizontal.kind, 1);
    EXPECT_EQ(vertical.kind, 0);
}

struct RangeCase {
    const char* name;
    int imageWidth, imageHeight;
    Range horizontal, vertical;
    bool horizontalShown, verticalShown;
};

// Tests named by their case, not by the bytes of the case.
void PrintTo(const RangeCase& c, std::ostream* out) { *out << c.name; }

class ScrollRanges : public ImageScrollBars, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(ScrollRanges, FollowTheTiledImageAndTheWindow) {
    const RangeCase& c = GetParam();
    for (ScrollBar* bar : {&horizontal, &vertical}) {
        bar->setWindowSize(300, 300);
        bar->setImageSize(c.imageWidth, c.imageHeight);
    }
    EXPECT_EQ(range(horizontal), c.horizontal) << c.name;
    EXPECT_EQ(range(vertical), c.vertical) << c.name;
    EXPECT_EQ(IsWindowVisible(horizontal.hwnd) != 0, c.horizontalShown) << c.name;
    EXPECT_EQ(IsWindowVisible(vertical.hwnd) != 0, c.verticalShown) << c.name;
    EXPECT_EQ(horizontal.visible != 0, c.horizontalShown) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ScrollRanges,
                         ::testing::Values(RangeCase{"image_fits", 100, 100, {0, 30}, {-30, 30}, false, false},
                                           RangeCase{"image_larger", 400, 300, {0, 550}, {-30, 350}, true, true},
                                           RangeCase{"only_wider", 400, 100, {0, 550}, {-30, 30}, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageScrollBars, RestingPositionWhenTheImageFits) {
    vertical.position = 77;
    vertical.setWindowSize(300, 300);
    EXPECT_EQ(vertical.position, -30);
    vertical.position = 77;
    vertical.setImageSize(10, 10);
    EXPECT_EQ(vertical.position, 0);
    horizontal.position = 77;
    horizontal.setWindowSize(300, 300);
    EXPECT_EQ(horizontal.position, 0);
}

TEST_F(ImageScrollBars, CreatingAgainMovesTheBarAndWidensItsRange) {
    EXPECT_EQ(range(horizontal), (Range{0, 20}));
    HWND first = horizontal.hwnd;
    horizontal.create(false, pane, nullptr);
    EXPECT_EQ(horizontal.hwnd, first);
    EXPECT_EQ(range(horizontal), (Range{0, 40}));
}

TEST_F(ImageScrollBars, RepeatCountsWidenTheRange) {
    repeatHorizontal = 3;
    horizontal.setWindowSize(300, 300);
    horizontal.setImageSize(400, 300);
    EXPECT_EQ(range(horizontal), (Range{0, 950}));  // 400 x 3 + 30 - 300 + 20
}

TEST(ScrollBarConstruction, SizesStartAtZero) {
    ScrollBar bar;
    EXPECT_EQ(bar.maxscroll, 0);
    EXPECT_EQ(bar.minscroll, 0);
    EXPECT_EQ(bar.position, 0);
    EXPECT_EQ(bar.windowWidth, 0);
    EXPECT_EQ(bar.imageHeight, 0);
    EXPECT_FALSE(bar.created);
    EXPECT_FALSE(bar.disabled);
}

}  // namespace
