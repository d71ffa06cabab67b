// Construction, the two window procedures and the start-up sequence.
#include "D3DApplication.h"

#include <commctrl.h>

#include <cstring>

#include "Diagnostics.h"
#include "Timer.h"

CD3DApplication* currentApplication = nullptr;
HINSTANCE frameworkInstance = nullptr;

namespace {

const DWORD kFrameStyle = 0x10CF0000;  // visible overlapped window with sizing frame and boxes
const DWORD kViewStyle = 0x50000000;   // visible child
const DWORD kToolbarStyle = 0x54000101;

void RegisterWindowClass(HINSTANCE instance, const char* name, UINT style, WNDPROC procedure) {
    WNDCLASSA windowClass = {};
    windowClass.style = style;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_MAIN_ICON));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = name;
    RegisterClassA(&windowClass);
}

TBBUTTON ToolbarButton(int image, int command, BYTE style, BYTE state) {
    TBBUTTON button;
    memset(&button, 0, sizeof(button));
    button.iBitmap = image;
    button.idCommand = command;
    button.fsState = state;
    button.fsStyle = style;
    return button;
}

}  // namespace

DWORD BehaviorFlagsOf(VertexProcessingKind kind) {
    switch (kind) {
    case SOFTWARE_VP:
        return D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    case MIXED_VP:
        return D3DCREATE_MIXED_VERTEXPROCESSING;
    case HARDWARE_VP:
        return D3DCREATE_HARDWARE_VERTEXPROCESSING;
    case PURE_HARDWARE_VP:
        return D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE;
    }
    return 0;
}

CD3DApplication::CD3DApplication() {
    currentApplication = this;
    memset(&deviceSettings, 0, sizeof(deviceSettings));
    windowed = true;
    active = false;
    deviceLost = false;
    minimized = false;
    maximized = false;
    ignoreSizeChange = false;
    deviceObjectsCreated = false;
    deviceObjectsRestored = false;
    frameMoving = true;
    singleStep = false;
    memset(&desktopDisplayMode, 0, sizeof(desktopDisplayMode));
    memset(&presentParams, 0, sizeof(presentParams));
    d3dWindow = nullptr;
    focusWindow = nullptr;
    frameWindow = nullptr;
    imageGroup = nullptr;
    savedMenu = nullptr;
    direct3D = nullptr;
    device = nullptr;
    memset(&deviceCaps, 0, sizeof(deviceCaps));
    memset(&backBufferDesc, 0, sizeof(backBufferDesc));
    behaviorFlags = 0;
    windowStyle = 0;
    childWindowStyle = 0;
    SetRectEmpty(&windowBounds);
    SetRectEmpty(&clientRect);
    time = 0.0f;
    elapsedTime = 0.0f;
    framesPerSecond = 0.0f;
    deviceDescription[0] = 0;
    frameStatsText[0] = 0;
    windowTitle = "D3D9 Application";
    creationWidth = 400;
    creationHeight = 300;
    showCursorWhenFullscreen = false;
    startFullscreen = false;
    clipCursorWhenFullscreen = false;
    Pause(true);
}

CD3DApplication::~CD3DApplication() {}

InputGate::Input FrameworkInput(UINT message, WPARAM wParam, bool frame) {
    switch (message) {
    case WM_COMMAND:
        return LOWORD(wParam) == IDM_EXIT ? InputGate::Input::Close : InputGate::Input::Command;
    case WM_CLOSE:
        return InputGate::Input::Close;
    case WM_SIZE:
    case WM_ENTERSIZEMOVE:
    case WM_EXITSIZEMOVE:
        // The person sizes the frame; the view's size follows the frame's
        // layout and the device operations, which run as they come.
        return frame ? InputGate::Input::Command : InputGate::Input::Free;
    case WM_SYSCOMMAND:
        return (wParam & 0xFFF0) == SC_CLOSE ? InputGate::Input::Close : InputGate::Input::Free;
    case WM_KEYDOWN:
    case WM_KEYUP:
        // Shift and Ctrl as the pane's clicks read them.
        return InputGate::Input::PaneEdit;
    }
    return InputGate::Input::Free;
}

LRESULT CALLBACK WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const InputGate::Input input = FrameworkInput(message, wParam, false);
    if (currentApplication->inputGate.hold(hWnd, message, wParam, lParam, input)) return 0;
    const InputGate::Handling handling(currentApplication->inputGate, input);
    if (message == WM_KEYDOWN && wParam == VK_SHIFT) LogLine("WM_KEYDOWN in WndProc top");
    return currentApplication->MsgProc(hWnd, message, wParam, lParam);
}

LRESULT CALLBACK WndProcMain(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const InputGate::Input input = FrameworkInput(message, wParam, true);
    if (currentApplication->inputGate.hold(hWnd, message, wParam, lParam, input)) return 0;
    const InputGate::Handling handling(currentApplication->inputGate, input);
    if (message == WM_KEYDOWN && wParam == VK_SHIFT) LogLine("WM_KEYDOWN in WndProcMain top");
    return currentApplication->MsgProcMain(hWnd, message, wParam, lParam);
}

LRESULT CALLBACK AlternateWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(hWnd, &paint);
        RECT client;
        GetClientRect(hWnd, &client);
        EndPaint(hWnd, &paint);
        return 0;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDM_EXIT) {
            DestroyWindow(hWnd);
            return 0;
        }
        if (LOWORD(wParam) == IDM_MAPTEXTURECOORDS) {
            DialogBoxParamA(frameworkInstance, MAKEINTRESOURCEA(IDD_OPTIONS), hWnd, nullptr, 0);
            return 0;
        }
        break;
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

bool ConfirmDeviceCallback(const D3DCAPS9* caps, VertexProcessingKind kind, D3DFORMAT adapterFormat,
                           D3DFORMAT backBufferFormat) {
    return SUCCEEDED(currentApplication->ConfirmDeviceCaps(caps, BehaviorFlagsOf(kind), adapterFormat,
                                                           backBufferFormat));
}

HRESULT CD3DApplication::FailStartup(HRESULT failure) {
    if (direct3D != nullptr) {
        direct3D->Release();
        direct3D = nullptr;
    }
    return ReportError(failure, ErrorReportKind::MustExit);
}

void CD3DApplication::ReadViewPlacement() {
    GetWindowRect(d3dWindow, &windowBounds);
    MapWindowPoints(nullptr, frameWindow, reinterpret_cast<POINT*>(&windowBounds), 2);
    GetClientRect(d3dWindow, &clientRect);
}

void CD3DApplication::CreateWindows(HINSTANCE instance) {
    RegisterWindowClass(instance, "D3D Window", 0, WndProc);
    RegisterWindowClass(instance, "D3D Window Parent", CS_HREDRAW | CS_VREDRAW, WndProcMain);
    windowStyle = kFrameStyle;
    childWindowStyle = kViewStyle;

    HMENU menu = LoadMenuA(instance, MAKEINTRESOURCEA(IDR_MENU));
    frameWindow = CreateWindowExA(0, "D3D Window Parent", "Murrelin", windowStyle, CW_USEDEFAULT, CW_USEDEFAULT, 700,
                                  700, nullptr, menu, instance, nullptr);
    d3dWindow = CreateWindowExA(0, "D3D Window", windowTitle, childWindowStyle, 0, 0, 300, 300, frameWindow, nullptr,
                                instance, nullptr);

    CreateImageWorkspace(instance);

    HWND paneWindow = ImagePaneWindow();
    if (paneWindow != nullptr) {
        TBBUTTON buttons[8] = {
            ToolbarButton(0, IDM_ZOOMIN, TBSTYLE_BUTTON, TBSTATE_ENABLED),
            ToolbarButton(1, IDM_ZOOMOUT, TBSTYLE_BUTTON, TBSTATE_ENABLED),
            ToolbarButton(0, 0, TBSTYLE_SEP, 0),
            ToolbarButton(2, IDM_UPDATEMESH, TBSTYLE_BUTTON, TBSTATE_ENABLED),
            ToolbarButton(0, 0, TBSTYLE_SEP, 0),
            ToolbarButton(3, IDM_MOVEMODE, TBSTYLE_CHECKGROUP, TBSTATE_ENABLED),
            ToolbarButton(4, IDM_SCALEMODE, TBSTYLE_CHECKGROUP, TBSTATE_ENABLED),
            ToolbarButton(5, IDM_ROTATEMODE, TBSTYLE_CHECKGROUP, TBSTATE_ENABLED),
        };
        HWND toolbar = CreateToolbarEx(paneWindow, kToolbarStyle, 0, 8, instance, IDB_TOOLBAR, buttons, 8, 0, 0,
                                       0, 0, sizeof(TBBUTTON));
        SendMessageA(toolbar, TB_CHECKBUTTON, IDM_MOVEMODE, MAKELPARAM(TRUE, 0));
    }
    LayOutHalves();
}

HRESULT CD3DApplication::Create(HINSTANCE instance) {
    frameworkInstance = instance;

    // The SDK version the program was built against.
    direct3D = Direct3DCreate9(31);
    if (direct3D == nullptr) return ReportError(D3DAPPERR_NODIRECT3D, ErrorReportKind::MustExit);

    // A desktop mode that cannot be read ends the start-up like the other
    // failures: with a box, not a silent exit.
    const HRESULT desktopRead = direct3D->GetAdapterDisplayMode(0, &desktopDisplayMode);
    if (FAILED(desktopRead)) return FailStartup(desktopRead);

    deviceEnumerator.SetDirect3D(direct3D);
    deviceEnumerator.confirmDevice = ConfirmDeviceCallback;
    const HRESULT enumerated = deviceEnumerator.Enumerate();
    if (FAILED(enumerated)) return FailStartup(enumerated);

    // From the first window until the device exists the program starts up: what
    // arrives meanwhile (during a box of the start-up, say) waits for it.
    const InputGate::Operation startingUp(inputGate);
    if (d3dWindow == nullptr) CreateWindows(instance);
    if (focusWindow == nullptr) focusWindow = d3dWindow;

    windowStyle = static_cast<DWORD>(GetWindowLongA(d3dWindow, GWL_STYLE));
    ReadViewPlacement();

    const HRESULT chosen = ChooseInitialSettings();
    if (FAILED(chosen)) return FailStartup(chosen);

    QueryTimer(TimerCommand::Start);

    const HRESULT initialised = InitOnce();
    if (FAILED(initialised)) return FailStartup(initialised);

    const HRESULT created = InitializeDevice();
    if (FAILED(created)) return FailStartup(created);

    Pause(false);
    return S_OK;
}
