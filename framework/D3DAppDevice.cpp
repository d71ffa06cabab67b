// The device's life cycle: creation from the current settings, reset, release,
// the switch between windowed and fullscreen use, and adopting new settings.
#include <cstring>

#include "D3DApplication.h"
#include "D3DHelpers.h"
#include "DeviceSettingsDialog.h"
#include "StringUtilities.h"
#include "Timer.h"

namespace {

const DWORD kFullscreenViewStyle = 0x90080000;  // visible pop-up with a system menu

const char* DeviceTypeText(D3DDEVTYPE type) {
    switch (type) {
    case D3DDEVTYPE_HAL:
        return "HAL";
    case D3DDEVTYPE_REF:
        return "REF";
    case D3DDEVTYPE_SW:
        return "SW";
    default:
        return nullptr;
    }
}

const char* VertexProcessingSuffix(DWORD flags, bool hal) {
    if ((flags & D3DCREATE_HARDWARE_VERTEXPROCESSING) && (flags & D3DCREATE_PUREDEVICE))
        return hal ? " (pure hw vp)" : " (simulated pure hw vp)";
    if (flags & D3DCREATE_HARDWARE_VERTEXPROCESSING) return hal ? " (hw vp)" : " (simulated hw vp)";
    if (flags & D3DCREATE_MIXED_VERTEXPROCESSING) return hal ? " (mixed vp)" : " (simulated mixed vp)";
    if (flags & D3DCREATE_SOFTWARE_VERTEXPROCESSING) return " (sw vp)";
    return "";
}

void AppendBounded(char* text, size_t size, const char* addition) {
    const size_t used = strlen(text);
    if (used + 1 >= size) return;
    // What does not fit is cut off.
    const size_t length = strnlen(addition, size - used - 1);
    memcpy(text + used, addition, length);
    text[used + length] = 0;
}

}  // namespace

HRESULT CD3DApplication::ApplyWindowMode() {
    if (windowed) {
        SetWindowLongA(d3dWindow, GWL_STYLE, static_cast<LONG>(windowStyle));
        if (savedMenu != nullptr) {
            SetMenu(d3dWindow, savedMenu);
            savedMenu = nullptr;
        }
    } else {
        SetWindowLongA(d3dWindow, GWL_STYLE, static_cast<LONG>(kFullscreenViewStyle));
        if (savedMenu == nullptr) {
            savedMenu = GetMenu(d3dWindow);
            SetMenu(d3dWindow, nullptr);
        }
    }
    return S_OK;
}

void CD3DApplication::BuildPresentParameters() {
    presentParams.Windowed = deviceSettings.windowed;
    presentParams.BackBufferCount = 1;
    presentParams.MultiSampleType = deviceSettings.MultiSampleType();
    presentParams.MultiSampleQuality = deviceSettings.MultiSampleQuality();
    presentParams.SwapEffect = D3DSWAPEFFECT_DISCARD;
    presentParams.EnableAutoDepthStencil = deviceEnumerator.usesDepthBuffer;
    presentParams.hDeviceWindow = d3dWindow;
    if (deviceEnumerator.usesDepthBuffer) {
        presentParams.Flags = D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL;
        presentParams.AutoDepthStencilFormat = deviceSettings.DepthStencilFormat();
    } else {
        presentParams.Flags = 0;
    }
    presentParams.BackBufferFormat = deviceSettings.Combo()->backBufferFormat;
    presentParams.PresentationInterval = deviceSettings.PresentationInterval();
    if (deviceSettings.windowed) {
        presentParams.BackBufferWidth = static_cast<UINT>(clientRect.right - clientRect.left);
        presentParams.BackBufferHeight = static_cast<UINT>(clientRect.bottom - clientRect.top);
        presentParams.FullScreen_RefreshRateInHz = 0;
    } else {
        const D3DDISPLAYMODE mode = deviceSettings.DisplayMode();
        presentParams.BackBufferWidth = mode.Width;
        presentParams.BackBufferHeight = mode.Height;
        presentParams.FullScreen_RefreshRateInHz = deviceSettings.fullscreenDisplayMode.RefreshRate;
    }
}

void CD3DApplication::PlaceViewAtSavedBounds() {
    SetWindowPos(d3dWindow, HWND_NOTOPMOST, windowBounds.left, windowBounds.top,
                 windowBounds.right - windowBounds.left, windowBounds.bottom - windowBounds.top, SWP_SHOWWINDOW);
}

void CD3DApplication::BuildDeviceDescription(const DeviceRecord* deviceRecord) {
    const char* typeText = DeviceTypeText(deviceRecord->deviceType);
    if (typeText == nullptr) return;
    const bool hal = deviceRecord->deviceType == D3DDEVTYPE_HAL;
    CopyStringChars(deviceDescription, typeText, sizeof(deviceDescription));
    AppendBounded(deviceDescription, sizeof(deviceDescription), VertexProcessingSuffix(behaviorFlags, hal));
    if (hal) {
        AppendBounded(deviceDescription, sizeof(deviceDescription), ": ");
        char adapterText[512];
        CopyStringChars(adapterText, deviceSettings.Adapter()->identifier.Description, sizeof(adapterText));
        AppendBounded(deviceDescription, sizeof(deviceDescription), adapterText);
    }
}

void CD3DApplication::ReadBackBufferDescription() {
    IDirect3DSurface9* backBuffer = nullptr;
    if (SUCCEEDED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)) && backBuffer != nullptr) {
        backBuffer->GetDesc(&backBufferDesc);
        backBuffer->Release();
    }
}

void CD3DApplication::ApplyFullscreenCursor() {
    if (showCursorWhenFullscreen && !windowed) {
        HCURSOR cursor = reinterpret_cast<HCURSOR>(GetClassLongPtrA(d3dWindow, GCLP_HCURSOR));
        SetDeviceCursorFromIcon(device, cursor, true);
        device->ShowCursor(TRUE);
    }
    if (clipCursorWhenFullscreen) {
        if (!windowed) {
            RECT bounds;
            GetWindowRect(d3dWindow, &bounds);
            ClipCursor(&bounds);
        } else {
            ClipCursor(nullptr);
        }
    }
}

HRESULT CD3DApplication::InitializeDevice() {
    DeviceRecord* deviceRecord = deviceSettings.Device();
    windowed = deviceSettings.windowed;
    ApplyWindowMode();
    BuildPresentParameters();

    if (deviceRecord->caps.PrimitiveMiscCaps & D3DPMISCCAPS_NULLREFERENCE)
        ReportError(D3DAPPERR_NULLREFDEVICE, ErrorReportKind::Warning);

    const DWORD flags = BehaviorFlagsOf(deviceSettings.VertexProcessing());
    presentParams.BackBufferCount = 2;

    HRESULT result = direct3D->CreateDevice(deviceSettings.AdapterOrdinal(), deviceRecord->deviceType, focusWindow,
                                            flags, &presentParams, &device);
    if (SUCCEEDED(result)) {
        if (windowed) PlaceViewAtSavedBounds();
        device->GetDeviceCaps(&deviceCaps);
        behaviorFlags = flags;
        BuildDeviceDescription(deviceRecord);
        ReadBackBufferDescription();
        ApplyFullscreenCursor();

        result = CreateDeviceResources();
        if (FAILED(result)) {
            DestroyDeviceResources();
        } else {
            deviceObjectsCreated = true;
            result = RestoreDeviceResources();
            if (SUCCEEDED(result)) {
                deviceObjectsRestored = true;
                return S_OK;
            }
            InvalidateDeviceResources();
        }
        ReleaseDevice();
    }

    if (result != D3DAPPERR_MEDIANOTFOUND && result != HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) &&
        deviceRecord->deviceType == D3DDEVTYPE_HAL && FindBestWindowedSettings(false, true)) {
        windowed = true;
        ApplyWindowMode();
        PlaceViewAtSavedBounds();
        ReportError(result, ErrorReportKind::SwitchToReference);
        return InitializeDevice();
    }
    return result;
}

HRESULT CD3DApplication::ResetDevice() {
    if (deviceObjectsRestored) {
        deviceObjectsRestored = false;
        InvalidateDeviceResources();
    }
    HRESULT result = device->Reset(&presentParams);
    if (FAILED(result)) return result;

    ReadBackBufferDescription();
    ApplyFullscreenCursor();

    result = RestoreDeviceResources();
    if (FAILED(result)) {
        InvalidateDeviceResources();
        return result;
    }
    deviceObjectsRestored = true;
    if (!frameMoving) StepOnceWhileStopped();
    return S_OK;
}

void CD3DApplication::StepOnceWhileStopped() {
    singleStep = true;
    QueryTimer(TimerCommand::Start);
    QueryTimer(TimerCommand::Stop);
}

void CD3DApplication::ReleaseDevice() {
    if (device == nullptr) return;
    if (deviceObjectsRestored) {
        deviceObjectsRestored = false;
        InvalidateDeviceResources();
    }
    if (deviceObjectsCreated) {
        deviceObjectsCreated = false;
        DestroyDeviceResources();
    }
    // Let go of before the report: its close comes back here and must find no device to
    // release a second time under whoever still holds it.
    IDirect3DDevice9* released = device;
    device = nullptr;
    if (released->Release() > 0) ReportError(D3DAPPERR_NONZEROREFCOUNT, ErrorReportKind::MustExit);
}

bool CD3DApplication::HasCombo(bool windowedHalf) const {
    return (windowedHalf ? deviceSettings.windowedCombo : deviceSettings.fullscreenCombo) != nullptr;
}

// After a switch that failed: back to a window with a working device, so the
// user's unsaved work survives; only when even that fails does the program end.
HRESULT CD3DApplication::RecoverWindowedDevice(HRESULT failure, bool deviceKept) {
    if (failure != D3DERR_OUTOFVIDEOMEMORY) failure = D3DAPPERR_RESETFAILED;
    windowed = true;
    deviceSettings.windowed = true;
    ApplyWindowMode();
    PlaceViewAtSavedBounds();
    ReadViewPlacement();

    HRESULT recovered = E_FAIL;
    if (HasCombo(true)) {
        if (deviceKept && device != nullptr) {
            BuildPresentParameters();
            recovered = ResetDevice();
        }
        if (FAILED(recovered)) {
            ReleaseDevice();
            recovered = InitializeDevice();
        }
    }
    ReportError(failure, SUCCEEDED(recovered) ? ErrorReportKind::Warning : ErrorReportKind::MustExit);
    return failure;
}

HRESULT CD3DApplication::ToggleFullscreen() {
    // Nothing to switch to: stay as we are.
    if (!HasCombo(!windowed)) return E_FAIL;

    const UINT ordinal = deviceSettings.AdapterOrdinal();
    const D3DDEVTYPE type = deviceSettings.DeviceType();
    Pause(true);
    ignoreSizeChange = true;

    windowed = !windowed;
    deviceSettings.windowed = windowed;
    ApplyWindowMode();

    HRESULT result;
    bool deviceKept = false;
    if (deviceSettings.AdapterOrdinal() == ordinal && deviceSettings.DeviceType() == type && device != nullptr) {
        deviceKept = true;
        BuildPresentParameters();
        result = ResetDevice();
    } else {
        ReleaseDevice();
        result = InitializeDevice();
    }

    ignoreSizeChange = false;
    if (FAILED(result)) {
        result = RecoverWindowedDevice(result, deviceKept);
        Pause(false);
        return result;
    }
    if (windowed) PlaceViewAtSavedBounds();
    Pause(false);
    return S_OK;
}

HRESULT CD3DApplication::ForceWindowed() {
    if (windowed) return S_OK;
    if (!FindBestWindowedSettings(false, false)) return E_FAIL;
    windowed = true;
    Pause(true);
    ReleaseDevice();
    const HRESULT result = InitializeDevice();
    if (FAILED(result)) return ReportError(result, ErrorReportKind::MustExit);
    Pause(false);
    return S_OK;
}

HRESULT CD3DApplication::SelectNewDevice() {
    if (!windowed) {
        if (FAILED(ToggleFullscreen())) return E_FAIL;
    }

    CDeviceSettingsDialog dialog(&deviceEnumerator, &deviceSettings);
    if (dialog.Show(d3dWindow) != IDOK) return S_OK;

    const DeviceSettings previous = deviceSettings;
    dialog.CopySettings(&deviceSettings);
    windowed = deviceSettings.windowed;

    ReleaseDevice();
    HRESULT result = InitializeDevice();
    if (FAILED(result)) {
        // Back to the settings that worked, in a window.
        deviceSettings = previous;
        return RecoverWindowedDevice(result, false);
    }
    if (!frameMoving) StepOnceWhileStopped();
    return S_OK;
}
