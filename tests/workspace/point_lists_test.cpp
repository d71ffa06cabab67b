#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "PointLists.h"
#include "WidgetGroup.h"
#include "message_recorder.h"

using testsupport::MessageRecorder;

namespace {

class PaneLists : public ::testing::Test {
protected:
    void SetUp() override {
        recorder.registerClass("PointsFrame");
        frame = recorder.createTop("PointsFrame", "frame", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300);
        pane = recorder.createChild("PointsFrame", frame, WS_CHILD | WS_VISIBLE, 200, 0, 200, 300);
        recorder.clear();
    }

    static PointRecord at(float x, float y) {
        PointRecord point;
        point.x = x;
        point.y = y;
        return point;
    }
    void addPoints(int n) {
        for (int i = 0; i < n; ++i) lists.addPoint(at(static_cast<float>(i), 2.0f * i), pane, frame);
    }
    std::vector<int> indices() {
        std::vector<int> result;
        lists.resetPointIterator();
        for (int i = 0; i < lists.numPoints(); ++i) result.push_back(lists.getNextPoint().index);
        return result;
    }
    // The wParam of each WM_LBUTTONDOWN the frame got.
    std::vector<WPARAM> clicksToFrame() {
        std::vector<WPARAM> result;
        for (const auto& message : recorder.log())
            if (message.hwnd == frame && message.message == WM_LBUTTONDOWN) {
                EXPECT_EQ(message.lParam, 0);
                result.push_back(message.wParam);
            }
        return result;
    }

    MessageRecorder recorder;
    HWND frame = nullptr;
    HWND pane = nullptr;
    PointLists lists;
};

TEST_F(PaneLists, PointsAreStampedInOrderAndAnnouncedToTheParent) {
    addPoints(3);
    EXPECT_EQ(indices(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(clicksToFrame(), (std::vector<WPARAM>{0, 1, 2}));
    EXPECT_EQ(lists.pointCounter, 3);
    char handle[24];
    EXPECT_EQ(std::string(widgetGroup.currentGroupName()), std::string("Point") + WidgetGroup::handleText(pane, handle));
}

TEST_F(PaneLists, PointBeyondCapacityChangesNothing) {
    lists.setMaxPoints(2);
    addPoints(2);
    widgetGroup.setCurrentName("before");
    recorder.clear();
    lists.addPoint(at(9, 9), pane, frame);
    EXPECT_EQ(lists.numPoints(), 2);
    EXPECT_EQ(lists.pointCounter, 2);
    EXPECT_STREQ(widgetGroup.currentGroupName(), "before");
    EXPECT_TRUE(clicksToFrame().empty());
}

TEST_F(PaneLists, RemovingAllPointsBringsTheCounterBack) {
    addPoints(10);
    lists.removeAllPoints();
    EXPECT_EQ(lists.numPoints(), 0);
    EXPECT_EQ(lists.pointCounter, 0);
    EXPECT_EQ(lists.mouseClickList().size(), 10u);
    addPoints(2);
    EXPECT_EQ(indices(), (std::vector<int>{0, 1}));
}

TEST_F(PaneLists, LoweringTheCapacityKeepsTheFirstPoints) {
    struct Case {
        int capacity;
        std::vector<int> kept;
    } cases[] = {{4, {0, 1, 2, 3}}, {20, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, {0, {}}, {-1, {}}};
    for (const Case& c : cases) {
        lists.removeAllPoints();
        lists.setMaxPoints(70000);
        addPoints(10);
        lists.setMaxPoints(c.capacity);
        EXPECT_EQ(indices(), c.kept) << "capacity " << c.capacity;
    }
}

TEST_F(PaneLists, MouseClicksKeepOnlyTheNewestCopies) {
    lists.setMaxPoints(4);
    for (int round = 0; round < 5; ++round) {
        lists.removeAllPoints();
        for (int i = 0; i < 4; ++i) lists.addPoint(at(static_cast<float>(10 * round + i), 0), pane, frame);
    }
    ASSERT_EQ(lists.mouseClickList().size(), 4u);
    EXPECT_EQ(lists.mouseClickList().front().x, 40.0f);
    EXPECT_EQ(lists.mouseClickList().back().x, 43.0f);
}

TEST_F(PaneLists, CopiesAndThePointItself) {
    addPoints(2);
    lists.resetPointIterator();
    PointRecord copy = lists.getNextPoint();
    copy.x = 99;
    lists.resetPointIterator();
    EXPECT_EQ(lists.getNextPoint().x, 0.0f);
    lists.resetPointIterator();
    lists.nextPoint()->x = 77;
    lists.resetPointIterator();
    EXPECT_EQ(lists.getNextPoint().x, 77.0f);
    EXPECT_EQ(lists.getPointAt(1).y, 2.0f);
    EXPECT_EQ(lists.getPointAt(5).x, 0.0f);
}

TEST_F(PaneLists, SelectAllMarksEveryPoint) {
    lists.selectAllPoints();  // empty: nothing happens
    addPoints(3);
    lists.selectAllPoints();
    lists.resetPointIterator();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(lists.getNextPoint().selected) << i;
}

TEST_F(PaneLists, EdgesAreOrderedPairsStoredOnce) {
    struct Step {
        int a, b;
        int edgesAfter;
    } steps[] = {{3, 5, 1}, {3, 5, 1}, {5, 3, 2}, {3, 6, 3}, {5, 3, 3}};
    for (const Step& step : steps) {
        lists.addEdge(step.a, step.b);
        EXPECT_EQ(lists.numEdges(), step.edgesAfter) << step.a << "," << step.b;
    }
    lists.resetEdgeIterator();
    EdgePair first = lists.getNextEdge(), second = lists.getNextEdge();
    EXPECT_EQ(first.a, 3);
    EXPECT_EQ(first.b, 5);
    EXPECT_EQ(second.a, 5);
    EXPECT_EQ(second.b, 3);
    lists.clearEdges();
    EXPECT_EQ(lists.numEdges(), 0);
    lists.addEdge(3, 5);
    EXPECT_EQ(lists.numEdges(), 1);
}

TEST(PointRecordDefaults, NewPointIsPlain) {
    PointRecord point;
    EXPECT_FALSE(point.selected);
    EXPECT_FALSE(point.sticky);
    EXPECT_EQ(point.kind, 0);
    EXPECT_STREQ(point.name, "");
    EXPECT_FALSE(point.transformPending);
    EXPECT_EQ(point.transformMode, TransformMode::Move);
    EXPECT_FALSE(point.verticalGuide);
    EXPECT_FALSE(point.horizontalGuide);
}

TEST(WindowlessLists, ResetLogsThatThereAreNoPoints) {
    auto folder = std::filesystem::temp_directory_path() / ("murrelin-points-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    PointLists none(false);
    none.resetPointIterator();
    none.addPoint(PointRecord(), nullptr, nullptr);
    EXPECT_EQ(none.numPoints(), 0);
    std::ifstream log("file.tst");
    std::string line;
    std::getline(log, line);
    EXPECT_EQ(line, "points is null");
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}

}  // namespace
