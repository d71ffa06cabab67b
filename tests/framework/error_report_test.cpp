#include <gtest/gtest.h>

#include "case_names.h"

#include <windows.h>

#include "box_watcher.h"
#include "recording_app.h"

namespace {

int closesReceived = 0;

LRESULT CALLBACK CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        ++closesReceived;
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

HWND MakeStandInView() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = CountingProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "StandInView";
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, "StandInView", "view", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
}

const char kExitEnding[] = "\n\nThis program will now exit.";

struct ReportCase {
    const char* what;
    HRESULT value;
    ErrorReportKind kind;
    std::string text;
    bool closes;
};

// Tests named by their case, not by the bytes of the case.
void PrintTo(const ReportCase& c, std::ostream* out) { *out << c.what; }

class ErrorReportTest : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ErrorReportTest, ShowsOneBoxWithTheTextAndTheTitle) {
    const ReportCase& c = GetParam();
    BoxWatcher watcher;
    RecordingApp app;
    app.windowTitle = "Title Of The App";
    const HWND view = MakeStandInView();
    app.d3dWindow = view;
    EXPECT_EQ(c.value, app.ReportError(c.value, c.kind));
    ASSERT_EQ(1u, watcher.boxes.size()) << c.what;
    EXPECT_EQ("Title Of The App", watcher.boxes[0].caption) << c.what;
    EXPECT_EQ(c.text, watcher.boxes[0].text) << c.what;
    EXPECT_EQ(c.closes, !IsWindow(view)) << c.what << ": the program closed";
    EXPECT_EQ(c.closes ? Calls{"Shutdown"} : Calls{}, app.TakeCalls()) << c.what;
    EXPECT_EQ(c.closes, fatalErrorShown) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Reports, ErrorReportTest,
    ::testing::Values(
        ReportCase{"reset failed, must exit", static_cast<HRESULT>(0x8200000C), ErrorReportKind::MustExit,
                   std::string("Could not reset the Direct3D device.") + kExitEnding, true},
        ReportCase{"driver error is always fatal", static_cast<HRESULT>(0x88760827), ErrorReportKind::Warning,
                   std::string("A serious problem occured inside the display driver.") + kExitEnding, true},
        ReportCase{"null reference device warning", static_cast<HRESULT>(0x8200000D), ErrorReportKind::Warning,
                   "Warning: Nothing will be rendered.\nThe reference rendering device was selected, but your\n"
                   "computer only has a reduced-functionality reference device\ninstalled.  Install the Direct3D "
                   "developer runtime to get the full\nreference device.\n",
                   false},
        ReportCase{"generic failure switching to reference", E_FAIL, ErrorReportKind::SwitchToReference,
                   "Generic application error. Enable\ndebug output for detailed information.\n\nSwitching to the "
                   "reference rasterizer,\na software device that implements the entire\nDirect3D feature set, but "
                   "runs very slowly.",
                   false},
        ReportCase{"missing file", static_cast<HRESULT>(0x80070002), ErrorReportKind::Warning,
                   "Could not load required media.", false},
        ReportCase{"unknown kind warns", E_OUTOFMEMORY, static_cast<ErrorReportKind>(7), "Not enough memory.",
                   false}),
    testsupport::CaseName());

TEST(ErrorReport, LaterReportsAfterAFatalOneAreSilent) {
    BoxWatcher watcher;
    RecordingApp app;
    app.d3dWindow = MakeStandInView();
    app.ReportError(static_cast<HRESULT>(0x8200000C), ErrorReportKind::MustExit);
    EXPECT_EQ(E_FAIL, app.ReportError(E_FAIL, ErrorReportKind::Warning));
    EXPECT_EQ(E_FAIL, app.ReportError(E_FAIL, ErrorReportKind::MustExit));
    EXPECT_EQ(1u, watcher.boxes.size());
    EXPECT_EQ(Calls{"Shutdown"}, app.TakeCalls()) << "closed once";
}

TEST(ErrorReport, FatalReportBeforeTheViewExistsSendsNothing) {
    BoxWatcher watcher;
    RecordingApp app;
    EXPECT_EQ(static_cast<HRESULT>(0x82000001), app.ReportError(static_cast<HRESULT>(0x82000001), ErrorReportKind::MustExit));
    ASSERT_EQ(1u, watcher.boxes.size());
    EXPECT_EQ(std::string("Could not initialize Direct3D. You may\nwant to check that the latest version of\nDirectX "
                          "is correctly installed on your\nsystem.  Also make sure that this program\nwas compiled "
                          "with header files that match\nthe installed DirectX DLLs.") +
                  kExitEnding,
              watcher.boxes[0].text);
    EXPECT_EQ(0, closesReceived);
}

TEST(StartUpFailure, NoUsableDeviceShowsOneBoxAndShutsDown) {
    BoxWatcher watcher;
    RecordingApp app;
    app.windowTitle = "Varnholt: Texture Mapping in D3D";
    app.refuseEveryDevice = true;
    EXPECT_EQ(static_cast<HRESULT>(0x82000003), app.Create(GetModuleHandleA(nullptr)));
    ASSERT_EQ(1u, watcher.boxes.size());
    EXPECT_EQ("Varnholt: Texture Mapping in D3D", watcher.boxes[0].caption);
    EXPECT_EQ(std::string("Could not find any compatible Direct3D\ndevices.") + kExitEnding, watcher.boxes[0].text);
    EXPECT_EQ(nullptr, app.d3dWindow) << "the program closed";
    EXPECT_EQ(nullptr, app.direct3D);
    EXPECT_EQ(nullptr, app.device);
    EXPECT_EQ(Calls{"Shutdown"}, app.TakeCalls());
    MSG message;
    bool quit = false;
    while (!quit && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) quit = true;
        DispatchMessageA(&message);
    }
    EXPECT_TRUE(quit) << "the program ends cleanly";
}

TEST(StartUpFailure, FailingInitOnceShowsItsTextAndShutsDown) {
    BoxWatcher watcher;
    RecordingApp app;
    app.initOnceResult = E_OUTOFMEMORY;
    EXPECT_EQ(E_OUTOFMEMORY, app.Create(GetModuleHandleA(nullptr)));
    ASSERT_EQ(1u, watcher.boxes.size());
    EXPECT_EQ(std::string("Not enough memory.") + kExitEnding, watcher.boxes[0].text);
    EXPECT_EQ(nullptr, app.d3dWindow);
    EXPECT_EQ((Calls{"InitOnce", "Shutdown"}), app.TakeCalls());
}

TEST(StartUpFailure, MediaFailureInTheDeviceHooksHasNoReferenceFallback) {
    BoxWatcher watcher;
    RecordingApp app;
    app.createResult = static_cast<HRESULT>(0x8200000B);
    EXPECT_EQ(static_cast<HRESULT>(0x8200000B), app.Create(GetModuleHandleA(nullptr)));
    ASSERT_EQ(1u, watcher.boxes.size());
    EXPECT_EQ(std::string("Could not load required media.") + kExitEnding, watcher.boxes[0].text);
    EXPECT_EQ((Calls{"InitOnce", "Create", "Destroy", "Shutdown"}), app.TakeCalls());
}

}  // namespace

// A device something still holds at the end is reported once and released once: the close the
// report makes comes back to the release and must not take the holder's reference as well.
TEST(ShutDown, ADeviceStillHeldIsReportedAndReleasedOnce) {
    BoxWatcher watcher;
    RecordingApp app;
    ASSERT_EQ(S_OK, app.Create(GetModuleHandleA(nullptr)));
    IDirect3DDevice9* held = app.device;
    ASSERT_NE(nullptr, held);
    held->AddRef();
    SendMessageA(app.d3dWindow, WM_CLOSE, 0, 0);
    ASSERT_EQ(1u, watcher.boxes.size());
    EXPECT_EQ(std::string("A D3D object has a non-zero reference\ncount (meaning things were not properly\ncleaned "
                          "up).") +
                  kExitEnding,
              watcher.boxes[0].text);
    EXPECT_EQ(nullptr, app.device);
    EXPECT_EQ(0u, held->Release()) << "the holder's reference was the last";
    if (app.frameWindow != nullptr && IsWindow(app.frameWindow)) DestroyWindow(app.frameWindow);
}
