// The whole program started in-process: the entry point with its option defaults,
// the start-up failure it reports, and the frame, view, pane and toolbar that
// a successful start leaves.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "ImageGroup.h"
#include "MyD3DApplication.h"
#include "ProcessOptions.h"
#include "box_watcher.h"
#include "comdlg/file_choice.h"
#include "d3d9/direct3d_missing.h"
#include "frame_geometry.h"
#include "resource.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

namespace {

const char kTitle[] = "Varnholt: Texture Mapping in D3D";

// Each case runs in a scratch folder of its own, where the log lines go.
class ProgramStartTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(0, chdir(::testing::TempDir().c_str())); }

    std::vector<std::string> LogLines() {
        std::vector<std::string> lines;
        std::ifstream log("file.tst");
        for (std::string line; std::getline(log, line);) lines.push_back(line);
        return lines;
    }
};

TEST_F(ProgramStartTest, WithoutDirect3DTheEntryShowsOneBoxAndEndsCleanly) {
    BoxWatcher watcher;
    plat::d3d9::setDirect3DMissing(true);
    EXPECT_EQ(0, WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWNORMAL));
    plat::d3d9::setDirect3DMissing(false);

    ASSERT_EQ(1u, watcher.boxes.size());
    EXPECT_EQ(kTitle, watcher.boxes[0].caption);
    EXPECT_EQ(
        "Could not initialize Direct3D. You may\nwant to check that the latest version of\nDirectX is correctly "
        "installed on your\nsystem.  Also make sure that this program\nwas compiled with header files that match\n"
        "the installed DirectX DLLs.\n\nThis program will now exit.",
        watcher.boxes[0].text);
    EXPECT_EQ(nullptr, theApp.frameWindow) << "no window was made";
    EXPECT_EQ(nullptr, theApp.d3dWindow);
    MSG message;
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) << "nothing is left queued";
}

TEST_F(ProgramStartTest, EntrySetsTheOptionDefaultsBeforeTheFrameworkStarts) {
    BoxWatcher watcher;
    moduleInstance = nullptr;
    meshReady = 0;
    meshOpened = texCoordsValid = autoUpdateMesh = 1;
    lineColourIndex = 3;
    repeatHorizontal = repeatVertical = 7;
    // The start-up fails at once, so what the entry set is all there is.
    plat::d3d9::setDirect3DMissing(true);
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WinMain(instance, nullptr, const_cast<LPSTR>(""), SW_SHOWNORMAL);
    plat::d3d9::setDirect3DMissing(false);

    EXPECT_EQ(instance, moduleInstance);
    EXPECT_EQ(1, meshReady);
    EXPECT_EQ(0, meshOpened);
    EXPECT_EQ(0, texCoordsValid);
    EXPECT_EQ(0, autoUpdateMesh);
    EXPECT_EQ(0, lineColourIndex);
    EXPECT_EQ(2, repeatHorizontal);
    EXPECT_EQ(2, repeatVertical);
    EXPECT_EQ(0, planeChoice);
}

// The program's application object after a successful start, closed at the end.
class StartedProgramTest : public ProgramStartTest {
protected:
    void SetUp() override {
        ProgramStartTest::SetUp();
        InitCommonControls();
        ASSERT_EQ(S_OK, theApp.Create(GetModuleHandleA(nullptr)));
    }
    void TearDown() override {
        if (theApp.d3dWindow != nullptr) SendMessageA(theApp.d3dWindow, WM_CLOSE, 0, 0);
    }

};

TEST_F(StartedProgramTest, ToolbarStartsWithMoveModeChecked) {
    HWND pane = theApp.imageGroup->getActiveHwnd();
    HWND toolbar = FindWindowExA(pane, nullptr, TOOLBARCLASSNAMEA, nullptr);
    ASSERT_NE(nullptr, toolbar);
    EXPECT_EQ(8, SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0));
    const struct {
        int command;
        bool checked;
    } buttons[] = {{IDM_MOVEMODE, true}, {IDM_SCALEMODE, false}, {IDM_ROTATEMODE, false}, {IDM_ZOOMIN, false}};
    for (const auto& b : buttons)
        EXPECT_EQ(b.checked, SendMessageA(toolbar, TB_ISBUTTONCHECKED, b.command, 0) != 0) << "command " << b.command;

    // The check group: choosing another mode releases move mode.
    SendMessageA(toolbar, TB_CHECKBUTTON, IDM_ROTATEMODE, MAKELPARAM(TRUE, 0));
    EXPECT_EQ(0, SendMessageA(toolbar, TB_ISBUTTONCHECKED, IDM_MOVEMODE, 0));
}

TEST_F(StartedProgramTest, OddClientWidthSplitsIntoTwoEqualHalves) {
    DragClientTo(theApp.frameWindow, 683, 600);
    const RECT view = PlacementInFrame(theApp.frameWindow, theApp.d3dWindow);
    const RECT pane = PlacementInFrame(theApp.frameWindow, theApp.imageGroup->getActiveHwnd());
    EXPECT_EQ(0, view.left);
    EXPECT_EQ(341, view.right - view.left);
    EXPECT_EQ(600, view.bottom - view.top);
    EXPECT_EQ(341, pane.left);
    EXPECT_EQ(341, pane.right - pane.left) << "the last column belongs to neither half";
    EXPECT_EQ(600, pane.bottom - pane.top);
}

TEST_F(StartedProgramTest, PaneAddedAfterAResizeTakesTheHalfSize) {
    DragClientTo(theApp.frameWindow, 683, 600);
    // The new pane asks for an image; no image is chosen.
    plat::comdlg::setPickerAnswerSource(
        [](plat::comdlg::DialogKind, const OPENFILENAMEA&, plat::comdlg::PickerAnswer* answer) {
            *answer = plat::comdlg::PickerAnswer{true, ""};
            return true;
        });
    theApp.imageGroup->loadNewImage();
    plat::comdlg::setPickerAnswerSource(nullptr);
    RECT added;
    GetWindowRect(theApp.imageGroup->getActiveHwnd(), &added);
    EXPECT_EQ(341, added.right - added.left);
    EXPECT_EQ(600, added.bottom - added.top);
}

TEST_F(StartedProgramTest, ShiftKeyDownIsLoggedByTheFrameAndByTheView) {
    const size_t before = LogLines().size();
    SendMessageA(theApp.frameWindow, WM_KEYDOWN, VK_SHIFT, 0);
    SendMessageA(theApp.d3dWindow, WM_KEYDOWN, VK_SHIFT, 0x40000000);  // an auto-repeat logs as well
    SendMessageA(theApp.frameWindow, WM_KEYDOWN, 'A', 0);
    SendMessageA(theApp.d3dWindow, WM_KEYUP, VK_SHIFT, 0);
    const std::vector<std::string> lines = LogLines();
    ASSERT_GE(lines.size(), before);
    EXPECT_EQ((std::vector<std::string>{
                  "WM_KEYDOWN in WndProcMain top",
                  "WM_KEYDOWN in CMyD3DApplication::MsgProcMain",
                  "WM_KEYDOWN in CD3DApplication::MsgProc",
                  "WM_KEYDOWN in WndProc top",
                  "WM_KEYDOWN in CMyD3DApplication::MsgProc",
                  "WM_KEYDOWN in CD3DApplication::MsgProc",
              }),
              std::vector<std::string>(lines.begin() + static_cast<long>(before), lines.end()));
}

}  // namespace
