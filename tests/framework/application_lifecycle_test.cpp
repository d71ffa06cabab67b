// The framework driven in-process on the headless display: start-up, layout,
// pausing, resizing, device reset and loss, and the ways out.
#include <gtest/gtest.h>

#include "case_names.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "box_watcher.h"
#include "frame_geometry.h"
#include "recording_app.h"

// The pause nesting count: the tests expect 0 while the program runs and 1 after a single pause.
extern int pauseCount;

namespace {

// Each test starts from a freshly created application with its frame, view and device; TearDown
// closes whatever is still open.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(S_OK, app.Create(GetModuleHandleA(nullptr))); }

    void TearDown() override {
        // The view is checked first, because tests that run the loop to its end expect d3dWindow
        // to be null by then.
        if (app.d3dWindow != nullptr) SendMessageA(app.d3dWindow, WM_CLOSE, 0, 0);
        // The frame can already be gone with the view while frameWindow still holds its old
        // handle, so IsWindow decides whether it is destroyed here.
        if (app.frameWindow != nullptr && IsWindow(app.frameWindow)) DestroyWindow(app.frameWindow);
    }

    // Dispatches every message already queued without waiting for more; WM_QUIT is only noted in
    // quitSeen, so the program is not ended from here.
    void Pump() {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quitSeen = true;
                continue;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }

    RecordingApp app;
    bool quitSeen = false;
};

// Start-up is expected to call InitOnce, Create and Restore in that order, to leave the program
// unpaused and to build a 700 by 700 frame that holds the view.
TEST_F(LifecycleTest, StartUpBuildsTheFrameTheViewAndTheDevice) {
    EXPECT_EQ((Calls{"InitOnce", "Create", "Restore"}), app.TakeCalls());
    EXPECT_TRUE(app.active);
    EXPECT_EQ(0, pauseCount);
    ASSERT_NE(nullptr, app.device);

    RECT frame;
    GetWindowRect(app.frameWindow, &frame);
    EXPECT_EQ(700, frame.right - frame.left);
    EXPECT_EQ(700, frame.bottom - frame.top);
    char title[64];
    GetWindowTextA(app.frameWindow, title, sizeof(title));
    EXPECT_STREQ("Murrelin", title);
    EXPECT_NE(nullptr, GetMenu(app.frameWindow));
    GetWindowTextA(app.d3dWindow, title, sizeof(title));
    EXPECT_STREQ("D3D9 Application", title);

    const RECT frameClient = ClientOf(app.frameWindow);
    const RECT view = PlacementInFrame(app.frameWindow, app.d3dWindow);
    EXPECT_EQ(0, view.left);
    EXPECT_EQ(0, view.top);
    // The view fills the left half of the frame's client area, and integer division rounds down: a
    // client width of 685 gives a view and back buffer 342 wide.
    EXPECT_EQ(frameClient.right / 2, view.right - view.left);
    EXPECT_EQ(frameClient.bottom, view.bottom - view.top);
    EXPECT_EQ(static_cast<UINT>(frameClient.right / 2), app.backBufferDesc.Width);
    EXPECT_EQ(static_cast<UINT>(frameClient.bottom), app.backBufferDesc.Height);
    EXPECT_EQ(app.d3dWindow, app.focusWindow);
}

// A drag is one pause. The border moves twice, but the device is reset only once, at
// WM_EXITSIZEMOVE, to the view's final client size.
TEST_F(LifecycleTest, ResizeResetsTheDeviceOnceAtItsEnd) {
    app.TakeCalls();
    SendMessageA(app.frameWindow, WM_ENTERSIZEMOVE, 0, 0);
    EXPECT_FALSE(app.active) << "paused during the drag";
    SetWindowPos(app.frameWindow, nullptr, 0, 0, 600, 500, SWP_NOMOVE | SWP_NOZORDER);
    SetWindowPos(app.frameWindow, nullptr, 0, 0, 620, 520, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(app.TakeCalls().empty()) << "nothing is reset while the border moves";
    SendMessageA(app.frameWindow, WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ((Calls{"Invalidate", "Restore"}), app.TakeCalls());
    EXPECT_TRUE(app.active);
    const RECT view = ClientOf(app.d3dWindow);
    EXPECT_EQ(static_cast<UINT>(view.right), app.backBufferDesc.Width);
    EXPECT_EQ(static_cast<UINT>(view.bottom), app.backBufferDesc.Height);
}

// Entering and leaving size-move with no size change should reset nothing and leave the pause
// count at 0.
TEST_F(LifecycleTest, SizeMoveWithoutSizeChangeKeepsTheDevice) {
    app.TakeCalls();
    SendMessageA(app.frameWindow, WM_ENTERSIZEMOVE, 0, 0);
    SendMessageA(app.frameWindow, WM_EXITSIZEMOVE, 0, 0);
    EXPECT_TRUE(app.TakeCalls().empty());
    EXPECT_EQ(0, pauseCount);
}

TEST_F(LifecycleTest, MenuLoopAndMinimisePause) {
    struct Step {
        HWND window;
        UINT message;
        WPARAM wParam;
        int pauseCountAfter;
    };
    // Each step holds the pause count expected after its message. The menu loop and minimising
    // pause the program, and a restore resumes it; maximising, and the restore after it, leave it
    // running.
    const Step steps[] = {
        {app.frameWindow, WM_ENTERMENULOOP, 0, 1}, {app.frameWindow, WM_EXITMENULOOP, 0, 0},
        {app.d3dWindow, WM_SIZE, SIZE_MINIMIZED, 1}, {app.d3dWindow, WM_SIZE, SIZE_RESTORED, 0},
        {app.d3dWindow, WM_SIZE, SIZE_MAXIMIZED, 0}, {app.d3dWindow, WM_SIZE, SIZE_RESTORED, 0},
    };
    for (const Step& step : steps) {
        SendMessageA(step.window, step.message, step.wParam, 0);
        EXPECT_EQ(step.pauseCountAfter, pauseCount) << "message 0x" << std::hex << step.message << " " << step.wParam;
        // active must be true exactly when the pause count is 0.
        EXPECT_EQ(step.pauseCountAfter == 0, app.active);
    }
}

// While paused, the loop waits for messages instead of drawing, so the exit command is posted
// before Run. Otherwise Run would not return.
TEST_F(LifecycleTest, NoFramesWhilePaused) {
    SendMessageA(app.frameWindow, WM_ENTERMENULOOP, 0, 0);
    const int before = app.framesRendered;
    // The loop waits while paused; post the way out so Run returns.
    PostMessageA(app.d3dWindow, WM_COMMAND, IDM_EXIT, 0);
    EXPECT_EQ(0, app.Run());
    EXPECT_EQ(before, app.framesRendered);
}

// The frame count ends the run after five frames, and teardown must release the view, the device
// and Direct3D. Update calls are left out of the check, because their number follows the frames
// drawn.
TEST_F(LifecycleTest, RunsFramesWhileIdleAndEndsOnExitCommand) {
    app.TakeCalls();
    app.exitAfterFrames = 5;
    EXPECT_EQ(0, app.Run());
    EXPECT_EQ(5, app.framesRendered);
    EXPECT_EQ(nullptr, app.d3dWindow);
    EXPECT_EQ(nullptr, app.device);
    EXPECT_EQ(nullptr, app.direct3D);
    Calls calls = app.TakeCalls();
    Calls withoutUpdates;
    for (const std::string& call : calls)
        if (call != "Update") withoutUpdates.push_back(call);
    EXPECT_EQ((Calls{"Invalidate", "Destroy", "Shutdown"}), withoutUpdates);
}

struct ExitKeyCase {
    const char* what;
    // For Alt+X, Alt goes down first and comes up last, as a user would press them.
    std::vector<BYTE> keys;  // pressed in order, released in reverse
    bool focusOnView;
};

// Tests named by their case, not by the bytes of the case.
void PrintTo(const ExitKeyCase& c, std::ostream* out) { *out << c.what; }

// Runs each key case on the same fixture as the lifecycle tests.
class ExitKeyTest : public LifecycleTest, public ::testing::WithParamInterface<ExitKeyCase> {};

TEST_P(ExitKeyTest, ReachesTheViewWhicheverWindowHasFocus) {
    const ExitKeyCase& c = GetParam();
    app.TakeCalls();
    // Should the keys not close the program, the frames end the run instead.
    app.exitAfterFrames = 500;
    // The injected keys go to whichever window has focus, so this choice decides whether the frame
    // or the view receives them.
    SetFocus(c.focusOnView ? app.d3dWindow : app.frameWindow);
    for (BYTE key : c.keys) keybd_event(key, 0, 0, 0);
    for (auto key = c.keys.rbegin(); key != c.keys.rend(); ++key) keybd_event(*key, 0, KEYEVENTF_KEYUP, 0);
    EXPECT_EQ(0, app.Run());
    // Reaching 500 frames means the run ended by the frame limit and not by the keys.
    EXPECT_LT(app.framesRendered, 500) << c.what << " did not close the program";
    EXPECT_EQ(nullptr, app.d3dWindow);
    const Calls calls = app.TakeCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ("Shutdown", calls.back());
}

INSTANTIATE_TEST_SUITE_P(Keys, ExitKeyTest,
                         ::testing::Values(ExitKeyCase{"Esc in the frame", {VK_ESCAPE}, false},
                                           ExitKeyCase{"Esc in the view", {VK_ESCAPE}, true},
                                           ExitKeyCase{"Alt+X in the frame", {VK_MENU, 'X'}, false},
                                           ExitKeyCase{"Alt+X in the view", {VK_MENU, 'X'}, true}),
                         testsupport::CaseName());

TEST_F(LifecycleTest, MenuExitClosesTheProgram) {
    app.TakeCalls();
    PostMessageA(app.frameWindow, WM_COMMAND, IDM_EXIT, 0);
    EXPECT_EQ(0, app.Run());
    const Calls calls = app.TakeCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ("Shutdown", calls.back());
}

// Every way out ends the whole program the same way: the frame goes with the
// view inside it, the application shuts down once, and the loop ends.
struct WayOutCase {
    // Shown as the case's name in test output.
    const char* what;
    // Starts one way out of the program; Run then has to end it.
    void (*leave)(RecordingApp& app);
};

void PrintTo(const WayOutCase& c, std::ostream* out) { *out << c.what; }

class WayOutTest : public LifecycleTest, public ::testing::WithParamInterface<WayOutCase> {};

TEST_P(WayOutTest, EndsTheWholeProgramOnce) {
    BoxWatcher watcher;  // answers the box of a report that must end the program
    app.TakeCalls();
    // Taken before leaving, because a way out is expected to null the app's own handles.
    const HWND frame = app.frameWindow, view = app.d3dWindow;
    GetParam().leave(app);
    EXPECT_EQ(0, app.Run());
    EXPECT_FALSE(IsWindow(view));
    EXPECT_FALSE(IsWindow(frame)) << "the frame went with the view";
    EXPECT_EQ(nullptr, app.d3dWindow);
    EXPECT_EQ(nullptr, app.frameWindow);
    EXPECT_EQ(nullptr, app.device);
    const Calls calls = app.TakeCalls();
    // Shutdown must come exactly once, even though the frame and the view both close.
    EXPECT_EQ(1, std::count(calls.begin(), calls.end(), "Shutdown"));
}

INSTANTIATE_TEST_SUITE_P(
    WaysOut, WayOutTest,
    ::testing::Values(
        WayOutCase{"Exit in the view", [](RecordingApp& a) { PostMessageA(a.d3dWindow, WM_COMMAND, IDM_EXIT, 0); }},
        WayOutCase{"Exit in the frame", [](RecordingApp& a) { PostMessageA(a.frameWindow, WM_COMMAND, IDM_EXIT, 0); }},
        WayOutCase{"close button", [](RecordingApp& a) { PostMessageA(a.frameWindow, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        WayOutCase{"WM_CLOSE to the frame", [](RecordingApp& a) { PostMessageA(a.frameWindow, WM_CLOSE, 0, 0); }},
        WayOutCase{"WM_CLOSE to the view", [](RecordingApp& a) { PostMessageA(a.d3dWindow, WM_CLOSE, 0, 0); }},
        WayOutCase{"a frame that cannot be drawn", [](RecordingApp& a) { a.failingFrame = 3; }},
        WayOutCase{"a report that must end the program",
                   [](RecordingApp& a) { a.ReportError(D3DAPPERR_RESETFAILED, ErrorReportKind::MustExit); }}),
    testsupport::CaseName());

// Stopping the animation and asking for a single step should give exactly one Update on the next
// frame, and none on the frame after it while still stopped.
TEST_F(LifecycleTest, AnimationCommandsDriveTheTimerAndSingleStep) {
    SendMessageA(app.d3dWindow, WM_COMMAND, IDM_TOGGLESTART, 0);
    EXPECT_FALSE(app.frameMoving);
    SendMessageA(app.d3dWindow, WM_COMMAND, IDM_SINGLESTEP, 0);
    EXPECT_TRUE(app.singleStep);
    app.TakeCalls();
    ASSERT_EQ(S_OK, app.RenderFrame());
    EXPECT_EQ(Calls{"Update"}, app.TakeCalls()) << "one update after a single step";
    ASSERT_EQ(S_OK, app.RenderFrame());
    EXPECT_TRUE(app.TakeCalls().empty()) << "none while stopped";
    SendMessageA(app.d3dWindow, WM_COMMAND, IDM_TOGGLESTART, 0);
    EXPECT_TRUE(app.frameMoving);
}

// With the animation stopped, a device reset is followed by Invalidate and Restore, then one
// Update on the next frame so that the scene is up to date again.
TEST_F(LifecycleTest, ResetWhileStoppedUpdatesTheSceneOnce) {
    SendMessageA(app.d3dWindow, WM_COMMAND, IDM_TOGGLESTART, 0);
    ASSERT_EQ(S_OK, app.RenderFrame());
    app.TakeCalls();
    ASSERT_EQ(S_OK, app.ResetDevice());
    ASSERT_EQ(S_OK, app.RenderFrame());
    EXPECT_EQ((Calls{"Invalidate", "Restore", "Update"}), app.TakeCalls());
}

// In a window, a hit test far outside the view is not HTCLIENT; in full screen it is, and each
// listed system command returns 1, meaning it was swallowed.
TEST_F(LifecycleTest, FullscreenSystemCommandsAreSwallowedOnlyWhenFullscreen) {
    EXPECT_NE(HTCLIENT, SendMessageA(app.d3dWindow, WM_NCHITTEST, 0, MAKELPARAM(5000, 5000)));
    app.windowed = false;
    EXPECT_EQ(HTCLIENT, SendMessageA(app.d3dWindow, WM_NCHITTEST, 0, MAKELPARAM(5000, 5000)));
    for (WPARAM command : {SC_MOVE, SC_SIZE, SC_MAXIMIZE, SC_KEYMENU, SC_MONITORPOWER})
        EXPECT_EQ(1, SendMessageA(app.d3dWindow, WM_SYSCOMMAND, command, 0)) << command;
    // Back to windowed, so that TearDown closes a windowed application.
    app.windowed = true;
}

TEST_F(LifecycleTest, MinimumTrackingSizeIs100) {
    MINMAXINFO info = {};
    // The frame fills in ptMinTrackSize, which caps how small a drag can make it.
    SendMessageA(app.frameWindow, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(100, info.ptMinTrackSize.x);
    EXPECT_EQ(100, info.ptMinTrackSize.y);
}

TEST_F(LifecycleTest, PowerRequestsAreAccepted) {
    // Power broadcasts with wParam 0 and 7 are both answered TRUE.
    EXPECT_EQ(TRUE, SendMessageA(app.d3dWindow, WM_POWERBROADCAST, 0, 0));
    EXPECT_EQ(TRUE, SendMessageA(app.d3dWindow, WM_POWERBROADCAST, 7, 0));
}

// Two pauses need two resumes: after the first resume the count is still 1 and the program stays
// paused.
TEST_F(LifecycleTest, NestedPausesStartTheTimerOnlyAtTheEnd) {
    app.Pause(true);
    app.Pause(true);
    app.Pause(false);
    EXPECT_FALSE(app.active);
    app.Pause(false);
    EXPECT_TRUE(app.active);
}

TEST_F(LifecycleTest, FrameStatisticsNameTheFormats) {
    // Starting from 0 shows that the updates themselves set a positive rate.
    app.framesPerSecond = 0.0f;
    for (int i = 0; i < 3; ++i) app.UpdateFrameStats();
    // The first update finds no earlier one and computes over all time.
    EXPECT_GT(app.framesPerSecond, 0.0f);
    const std::string text = app.frameStatsText;
    char size[32];
    // Builds the exact piece the text should hold, for example " fps (342x700), " for a 342 by 700
    // back buffer.
    snprintf(size, sizeof(size), " fps (%ux%u), ", app.backBufferDesc.Width, app.backBufferDesc.Height);
    EXPECT_NE(std::string::npos, text.find(size)) << text;
    EXPECT_NE(std::string::npos, text.find("X8R8G8B8")) << text;
    EXPECT_NE(std::string::npos, text.find(" (D")) << "the depth format is named: " << text;
}

}  // namespace
