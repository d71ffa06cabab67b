// The framework base class of the one application object: the frame and the
// Direct3D view, the Direct3D object and device, the device settings, the
// frame timing and statistics. The application class overrides the hooks.
#pragma once
#include <windows.h>
#include <d3d9.h>

#include "DeviceEnumerator.h"
#include "DeviceSettings.h"
#include "ImageWorkspaceHook.h"
#include "InputGate.h"
#include "resource.h"

enum class ErrorReportKind { Warning = 0, MustExit = 1, SwitchToReference = 2 };

// The framework's own failure values.
const HRESULT D3DAPPERR_NODIRECT3D = static_cast<HRESULT>(0x82000001);
const HRESULT D3DAPPERR_NOCOMPATIBLEDEVICES = static_cast<HRESULT>(0x82000003);
const HRESULT D3DAPPERR_NOWINDOWABLEDEVICES = static_cast<HRESULT>(0x82000004);
const HRESULT D3DAPPERR_NOHARDWAREDEVICE = static_cast<HRESULT>(0x82000005);
const HRESULT D3DAPPERR_HALNOTCOMPATIBLE = static_cast<HRESULT>(0x82000006);
const HRESULT D3DAPPERR_NOWINDOWEDHAL = static_cast<HRESULT>(0x82000007);
const HRESULT D3DAPPERR_NODESKTOPHAL = static_cast<HRESULT>(0x82000008);
const HRESULT D3DAPPERR_NOHALTHISMODE = static_cast<HRESULT>(0x82000009);
const HRESULT D3DAPPERR_NONZEROREFCOUNT = static_cast<HRESULT>(0x8200000A);
const HRESULT D3DAPPERR_MEDIANOTFOUND = static_cast<HRESULT>(0x8200000B);
const HRESULT D3DAPPERR_RESETFAILED = static_cast<HRESULT>(0x8200000C);
const HRESULT D3DAPPERR_NULLREFDEVICE = static_cast<HRESULT>(0x8200000D);

class CD3DApplication {
public:
    CD3DApplication();
    virtual ~CD3DApplication();
    CD3DApplication(const CD3DApplication&) = delete;
    CD3DApplication& operator=(const CD3DApplication&) = delete;

    // Virtual operations in slot order.
    virtual HRESULT ApplyWindowMode();
    virtual void UpdateFrameStats();
    virtual HRESULT ConfirmDeviceCaps(const D3DCAPS9* caps, DWORD behaviorFlags, D3DFORMAT adapterFormat,
                                      D3DFORMAT backBufferFormat) {
        return S_OK;
    }
    virtual HRESULT InitOnce() { return S_OK; }
    virtual HRESULT CreateDeviceResources() { return S_OK; }
    virtual HRESULT RestoreDeviceResources() { return S_OK; }
    virtual HRESULT UpdateFrame() { return S_OK; }
    virtual HRESULT RenderScene() { return S_OK; }
    virtual HRESULT InvalidateDeviceResources() { return S_OK; }
    virtual HRESULT DestroyDeviceResources() { return S_OK; }
    virtual HRESULT ShutdownApp() { return S_OK; }
    virtual HRESULT Create(HINSTANCE instance);
    virtual int Run();
    virtual LRESULT MsgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT MsgProcMain(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    virtual void Pause(bool pause);

    HRESULT ReportError(HRESULT value, ErrorReportKind kind);
    // Ends the program: the one way every close takes.
    void CloseProgram();

    // Main loop and frame.
    HRESULT RenderFrame();

    // Settings.
    bool FindBestWindowedSettings(bool hardwareRequired, bool referenceRequired);
    bool FindBestFullscreenSettings(bool hardwareRequired, bool referenceRequired);
    HRESULT ChooseInitialSettings();

    // Device life cycle.
    HRESULT InitializeDevice();
    void BuildPresentParameters();
    HRESULT ResetDevice();
    void ReleaseDevice();
    HRESULT ToggleFullscreen();
    HRESULT SelectNewDevice();
    HRESULT ForceWindowed();
    void HandleSizeChange();
    // Splits the frame's client area: the view on the left half, the image
    // pane on the right half.
    void LayOutHalves();

    CDeviceEnumerator deviceEnumerator;
    DeviceSettings deviceSettings;
    bool windowed;
    bool active;
    bool deviceLost;
    bool minimized;
    bool maximized;
    bool ignoreSizeChange;
    bool deviceObjectsCreated;
    bool deviceObjectsRestored;
    bool frameMoving;
    bool singleStep;
    D3DDISPLAYMODE desktopDisplayMode;
    D3DPRESENT_PARAMETERS presentParams;
    HWND d3dWindow;
    HWND focusWindow;
    HWND frameWindow;
    ImageGroup* imageGroup;
    ImageWorkspaceHook imageWorkspace;
    // Decides for every window of the program what runs now and what waits.
    InputGate inputGate;
    HMENU savedMenu;
    IDirect3D9* direct3D;
    IDirect3DDevice9* device;
    D3DCAPS9 deviceCaps;
    D3DSURFACE_DESC backBufferDesc;
    DWORD behaviorFlags;
    DWORD windowStyle;
    DWORD childWindowStyle;
    RECT windowBounds;
    RECT clientRect;
    float time;
    float elapsedTime;
    float framesPerSecond;
    char deviceDescription[90];
    char frameStatsText[90];
    const char* windowTitle;
    int creationWidth;
    int creationHeight;
    bool showCursorWhenFullscreen;
    bool clipCursorWhenFullscreen;
    bool startFullscreen;

private:
    LRESULT HandleFrameworkMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    void OnFrameSize(WPARAM kind);
    // Both true when the message is answered.
    bool HideCursorWhenFullscreen();
    bool OnFrameworkCommand(HWND hWnd, WORD command);
    void MoveDeviceCursor();
    void RepaintWhilePaused();
    HRESULT RecoverWindowedDevice(HRESULT failure, bool deviceKept);
    void PlaceViewAtSavedBounds();
    void ReadViewPlacement();
    void BuildDeviceDescription(const DeviceRecord* deviceRecord);
    void ApplyFullscreenCursor();
    void ReadBackBufferDescription();
    void CreateWindows(HINSTANCE instance);
    void CreateImageWorkspace(HINSTANCE instance);
    HWND ImagePaneWindow() const;
    HRESULT FailStartup(HRESULT failure);
    void StepOnceWhileStopped();
    bool HasCombo(bool windowedHalf) const;
};

extern CD3DApplication* currentApplication;
extern HINSTANCE frameworkInstance;
extern bool fatalErrorShown;

// What a message of the frame or of the view is to the input gate.
InputGate::Input FrameworkInput(UINT message, WPARAM wParam, bool frame);
LRESULT CALLBACK WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK WndProcMain(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK AlternateWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
bool ConfirmDeviceCallback(const D3DCAPS9* caps, VertexProcessingKind kind, D3DFORMAT adapterFormat,
                           D3DFORMAT backBufferFormat);
DWORD BehaviorFlagsOf(VertexProcessingKind kind);
