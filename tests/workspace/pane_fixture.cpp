/*
 * Sets up a frame holding one image group whose active pane is sized to 350 by 650 and given
 * scroll bars. Before any window exists it resets the global options and input flags. Each helper
 * sends its message synchronously with SendMessageA, so a test sees the effect as soon as the call
 * returns. The group's mesh refresh is routed to a recorder that logs the point count at each
 * call.
 */
#include "pane_fixture.h"

// A function-local static, so the list exists on first use. SetUp clears it for each test.
std::vector<int>& meshRefreshCalls() {
    static std::vector<int> calls;
    return calls;
}

namespace {

// The tests stand in for the application object.
void RecordMeshRefresh() {
    // The group added most recently is the one this fixture created.
    ImageGroup* group = imageGroups.empty() ? nullptr : imageGroups.back();
    int count = 0;
    if (group) {
        // Reads every point through the shared cursor, as the application does.
        group->resetPointIterator();
        // Steps the cursor once per point. Any work done per point read happens exactly as many
        // times as there are points.
        for (int i = group->numPoints(); i > 0; --i) group->getNextPoint();
        count = group->numPoints();
    }
    meshRefreshCalls().push_back(count);
}

}  // namespace

// Globals are reset before the windows are built, so nothing left over from an earlier test steers
// creation. The pane's size is set before the bars are created, and the pump delivers the messages
// that creation queued.
void PaneTest::SetUp() {
    shownErrorBoxes().clear();
    meshRefreshCalls().clear();
    setOptionDefaults(GetModuleHandleA(nullptr));
    shiftKeyDown = controlKeyDown = 0;
    meshUpdatePending = 0;
    dragMode = TransformMode::Move;
    lastMousePosition = {};
    recorder.registerClass("PaneFrame");
    frame = recorder.createTop("PaneFrame", "Murrelin", WS_POPUP | WS_VISIBLE, 0, 0, 700, 700);
    group = addImageGroup(frame, GetModuleHandleA(nullptr), 300, 0, 300, 300);
    group->setWindowPlacement("TexWnd", 300, 0, 300, 300);
    group->setMaxPoints(7000);
    group->setMeshRefresh(RecordMeshRefresh);
    pane = group->getActiveWindow();
    paneHwnd = pane->getHwnd();
    SetWindowPos(paneHwnd, nullptr, 350, 0, 350, 650, 0);
    BitmapHolder* holder = pane->getBitmap();
    holder->horizontalScrollBar.create(false, paneHwnd, GetModuleHandleA(nullptr));
    holder->verticalScrollBar.create(true, paneHwnd, GetModuleHandleA(nullptr));
    testsupport::MessageRecorder::pump();
}

void PaneTest::TearDown() { testsupport::MessageRecorder::pump(); }

// The -30 vertical offset shifts the image 30 pixels down, so client y equals image y times zoom
// plus 30.
void PaneTest::openImage(int width, int height, uint32_t colour) {
    imagefiles::Picture picture(height, std::vector<uint32_t>(width, colour));
    const std::string path = imagefiles::writeFile("pane.bmp", imagefiles::makeBmp(picture, imagefiles::BmpOptions{}));
    pane->getBitmap()->loadImageFile(paneHwnd, path.c_str(), 0);
    pane->zoom = 1.0f;
    pane->getBitmap()->horizontalScrollBar.position = 0;
    pane->getBitmap()->verticalScrollBar.position = -30;
    pane->scrollX = 0;
    pane->scrollY = -30;
}

void PaneTest::addPoints(const std::vector<PanePoint>& points) {
    for (const PanePoint& p : points) {
        PointRecord record;
        record.x = p.x;
        record.y = p.y;
        group->addPoint(record);
    }
}

namespace {
// Casting to WORD keeps the low 16 bits of negative coordinates. The pane must read them as
// signed, as the capture test's -100 shows.
LPARAM at(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }
}  // namespace

void PaneTest::press(int x, int y) { SendMessageA(paneHwnd, WM_LBUTTONDOWN, MK_LBUTTON, at(x, y)); }
void PaneTest::moveTo(int x, int y) { SendMessageA(paneHwnd, WM_MOUSEMOVE, MK_LBUTTON, at(x, y)); }
void PaneTest::release(int x, int y) { SendMessageA(paneHwnd, WM_LBUTTONUP, 0, at(x, y)); }

void PaneTest::drag(int fromX, int fromY, int toX, int toY) {
    moveTo(fromX, fromY);
    press(fromX, fromY);
    moveTo(toX, toY);
    release(toX, toY);
}

void PaneTest::command(int id) { SendMessageA(paneHwnd, WM_COMMAND, static_cast<WPARAM>(id), 0); }
void PaneTest::keyDown(UINT key) { SendMessageA(paneHwnd, WM_KEYDOWN, key, 0); }
void PaneTest::keyUp(UINT key) { SendMessageA(paneHwnd, WM_KEYUP, key, 0); }

// Returns the index field of each selected point, in list order.
std::vector<int> PaneTest::selectedIndices() {
    std::vector<int> out;
    for (const PointRecord& p : pane->pointList())
        if (p.selected) out.push_back(p.index);
    return out;
}

// Returns a copy, so changes to a point must go through pointList.
PointRecord PaneTest::point(int n) {
    auto it = pane->pointList().begin();
    std::advance(it, n);
    return *it;
}
