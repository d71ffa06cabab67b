// An image group in a frame window on the headless display, with helpers that
// drive its pane the way a user does: open an image, add points and edges,
// press, drag and release the left button, send toolbar commands.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error_box_recorder.h"
#include "image_files.h"
#include "ImageGroup.h"
#include "ImagePaneProc.h"
#include "ProcessOptions.h"
#include "message_recorder.h"
#include "surface_grid.h"

// Calls of the application's mesh refresh, with the point count at each call.
std::vector<int>& meshRefreshCalls();

struct PanePoint {
    float x, y;
};

class PaneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A solid grey image of this size, opened as the menu does (zoom 1, offsets 0 and -30).
    void openImage(int width, int height, uint32_t colour = 0x808080);
    void addPoints(const std::vector<PanePoint>& points);
    // Client positions.
    void press(int x, int y);
    void moveTo(int x, int y);
    void release(int x, int y);
    void drag(int fromX, int fromY, int toX, int toY);
    void command(int id);
    void keyDown(UINT key);
    void keyUp(UINT key);
    std::vector<int> selectedIndices();
    PointRecord point(int n);
    uint32_t pixel(int x, int y) { return testsupport::clientPixel(paneHwnd, x, y); }

    testsupport::MessageRecorder recorder;
    HWND frame = nullptr;
    ImageGroup* group = nullptr;
    ImageWindow* pane = nullptr;
    HWND paneHwnd = nullptr;
};
