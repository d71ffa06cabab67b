// Device loss, windowed/fullscreen switching and failed switches: the program
// stays windowed and running whatever cannot be switched.
#include <gtest/gtest.h>

#include <windows.h>

#include "box_watcher.h"
#include "d3d9/device_loss.h"
#include "recording_app.h"

extern int pauseCount;

namespace {

class DeviceSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(S_OK, app.Create(GetModuleHandleA(nullptr)));
        app.TakeCalls();
    }
    void TearDown() override {
        if (app.d3dWindow != nullptr) SendMessageA(app.d3dWindow, WM_CLOSE, 0, 0);
    }

    void ExpectWindowedAndRunning(const char* what) {
        EXPECT_TRUE(app.windowed) << what;
        EXPECT_TRUE(app.deviceSettings.windowed) << what;
        EXPECT_NE(nullptr, app.device) << what;
        EXPECT_NE(nullptr, app.d3dWindow) << what;
        EXPECT_EQ(0, pauseCount) << what;
        EXPECT_TRUE(app.active) << what;
        EXPECT_FALSE(fatalErrorShown) << what;
        RECT client;
        GetClientRect(app.d3dWindow, &client);
        EXPECT_EQ(static_cast<UINT>(client.right), app.backBufferDesc.Width) << what;
        EXPECT_EQ(S_OK, app.RenderFrame()) << what;
    }

    BoxWatcher watcher;
    RecordingApp app;
};

TEST_F(DeviceSwitchTest, LostDeviceWaitsThenResetsOnce) {
    ASSERT_EQ(S_OK, app.RenderFrame());
    plat::d3d9::loseDevice(app.device);
    ASSERT_EQ(S_OK, app.RenderFrame());
    EXPECT_TRUE(app.deviceLost) << "Present reported the loss";
    app.TakeCalls();
    const int frames = app.framesRendered;
    EXPECT_EQ(S_OK, app.RenderFrame());
    EXPECT_EQ(frames, app.framesRendered) << "nothing is drawn while lost";
    EXPECT_TRUE(app.TakeCalls().empty());

    plat::d3d9::allowDeviceReset(app.device);
    EXPECT_EQ(S_OK, app.RenderFrame());
    EXPECT_EQ((Calls{"Invalidate", "Restore"}), app.TakeCalls());
    EXPECT_EQ(S_OK, app.RenderFrame());
    EXPECT_FALSE(app.deviceLost);
    EXPECT_GT(app.framesRendered, frames) << "frames are drawn again";
    EXPECT_TRUE(watcher.boxes.empty());
}

TEST_F(DeviceSwitchTest, FullscreenAndBackResetTheSameDevice) {
    ASSERT_NE(nullptr, app.deviceSettings.fullscreenCombo);
    const RECT boundsBefore = app.windowBounds;
    SendMessageA(app.d3dWindow, WM_COMMAND, IDM_TOGGLEFULLSCREEN, 0);
    EXPECT_FALSE(app.windowed);
    EXPECT_EQ((Calls{"Invalidate", "Restore"}), app.TakeCalls());
    EXPECT_EQ(app.deviceSettings.fullscreenDisplayMode.Width, app.backBufferDesc.Width);
    EXPECT_EQ(app.desktopDisplayMode.Width, app.deviceSettings.fullscreenDisplayMode.Width)
        << "fullscreen runs at the desktop's size";
    EXPECT_EQ(HTCLIENT, SendMessageA(app.d3dWindow, WM_NCHITTEST, 0, 0));

    SendMessageA(app.d3dWindow, WM_COMMAND, IDM_TOGGLEFULLSCREEN, 0);
    EXPECT_EQ((Calls{"Invalidate", "Restore"}), app.TakeCalls());
    ExpectWindowedAndRunning("back in the window");
    RECT bounds;
    GetWindowRect(app.d3dWindow, &bounds);
    MapWindowPoints(nullptr, app.frameWindow, reinterpret_cast<POINT*>(&bounds), 2);
    EXPECT_EQ(boundsBefore.left, bounds.left);
    EXPECT_EQ(boundsBefore.right, bounds.right);
    EXPECT_TRUE(watcher.boxes.empty());
}

TEST_F(DeviceSwitchTest, AltEnterWithoutAFullscreenComboStaysWindowed) {
    app.deviceSettings.fullscreenCombo = nullptr;
    SendMessageA(app.d3dWindow, WM_COMMAND, IDM_TOGGLEFULLSCREEN, 0);
    EXPECT_TRUE(app.TakeCalls().empty()) << "the device was left alone";
    ExpectWindowedAndRunning("no fullscreen combination");
    EXPECT_TRUE(watcher.boxes.empty());
}

TEST_F(DeviceSwitchTest, FailedSwitchToFullscreenReturnsToAWorkingWindow) {
    // A mode the display does not offer: the reset into it fails.
    app.deviceSettings.fullscreenDisplayMode.Width = 123;
    app.deviceSettings.fullscreenDisplayMode.Height = 45;
    SendMessageA(app.d3dWindow, WM_COMMAND, IDM_TOGGLEFULLSCREEN, 0);
    ExpectWindowedAndRunning("after the failed switch");
    ASSERT_EQ(1u, watcher.boxes.size());
    EXPECT_EQ("Could not reset the Direct3D device.", watcher.boxes[0].text) << "a warning, not an exit";
    // The program keeps working: a later frame and a way out.
    PostMessageA(app.d3dWindow, WM_COMMAND, IDM_EXIT, 0);
    EXPECT_EQ(0, app.Run());
}

TEST_F(DeviceSwitchTest, DeviceSelectionWhileFullscreenReturnsToAWindow) {
    SendMessageA(app.d3dWindow, WM_COMMAND, IDM_TOGGLEFULLSCREEN, 0);
    ASSERT_FALSE(app.windowed);
    SendMessageA(app.d3dWindow, WM_COMMAND, IDM_CHANGEDEVICE, 0);
    ExpectWindowedAndRunning("after F2");
    SendMessageA(app.d3dWindow, WM_COMMAND, IDM_CHANGEDEVICE, 0);
    ExpectWindowedAndRunning("F2 while windowed changes nothing");
}

TEST_F(DeviceSwitchTest, ReleaseRunsTheOwedHooksOnce) {
    app.ReleaseDevice();
    EXPECT_EQ((Calls{"Invalidate", "Destroy"}), app.TakeCalls());
    app.ReleaseDevice();
    EXPECT_TRUE(app.TakeCalls().empty());
    ASSERT_EQ(S_OK, app.InitializeDevice());
    EXPECT_EQ((Calls{"Create", "Restore"}), app.TakeCalls());
}

TEST_F(DeviceSwitchTest, DeviceDescriptionNamesTypeProcessingAndAdapter) {
    const std::string text = app.deviceDescription;
    EXPECT_EQ(0u, text.find("HAL (")) << text;
    EXPECT_NE(std::string::npos, text.find("vp): ")) << text;
    EXPECT_LE(text.size(), 89u);
}

}  // namespace
