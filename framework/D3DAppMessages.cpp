// The framework's common message procedure: pausing, size changes, the cursor
// while fullscreen, the framework's commands and the shut-down.
#include "D3DApplication.h"
#include "Diagnostics.h"
#include "Timer.h"

namespace {

const WPARAM kPowerQuerySuspend = 0;
const WPARAM kPowerResumeSuspend = 7;

bool IsSwallowedFullscreenSysCommand(WPARAM command) {
    return command == SC_MOVE || command == SC_SIZE || command == SC_MAXIMIZE || command == SC_KEYMENU ||
           command == SC_MONITORPOWER;
}

}  // namespace

LRESULT CD3DApplication::MsgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && wParam == VK_SHIFT) LogLine("WM_KEYDOWN in CD3DApplication::MsgProc");
    if (message == WM_PAINT) {
        RepaintWhilePaused();
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hWnd, &paint);
        MoveToEx(dc, 30, 30, nullptr);
        LineTo(dc, 40, 40);
        EndPaint(hWnd, &paint);
        return DefWindowProcA(hWnd, message, wParam, lParam);
    }
    return HandleFrameworkMessage(hWnd, message, wParam, lParam);
}

LRESULT CD3DApplication::MsgProcMain(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && wParam == VK_SHIFT) LogLine("WM_KEYDOWN CD3DApplication::MsgProcMain");
    if (message == WM_PAINT) {
        RepaintWhilePaused();
        return DefWindowProcA(hWnd, message, wParam, lParam);
    }
    return HandleFrameworkMessage(hWnd, message, wParam, lParam);
}

// Keeps the view painted while the loop renders nothing.
void CD3DApplication::RepaintWhilePaused() {
    if (device != nullptr && !active && windowed && deviceObjectsCreated && deviceObjectsRestored) {
        RenderScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }
}

LRESULT CD3DApplication::HandleFrameworkMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETMINMAXINFO:
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize.x = 100;
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize.y = 100;
        break;
    case WM_ENTERSIZEMOVE:
    case WM_ENTERMENULOOP:
        Pause(true);
        break;
    case WM_EXITSIZEMOVE:
        Pause(false);
        HandleSizeChange();
        break;
    case WM_EXITMENULOOP:
        Pause(false);
        break;
    case WM_SIZE:
        OnFrameSize(wParam);
        break;
    case WM_SETCURSOR:
        if (HideCursorWhenFullscreen()) return TRUE;
        break;
    case WM_MOUSEMOVE:
        MoveDeviceCursor();
        break;
    case WM_NCHITTEST:
        if (!windowed) return HTCLIENT;
        break;
    case WM_POWERBROADCAST:
        if (wParam == kPowerQuerySuspend || wParam == kPowerResumeSuspend) return TRUE;
        break;
    case WM_SYSCOMMAND:
        if (!windowed && IsSwallowedFullscreenSysCommand(wParam)) return 1;
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            CloseProgram();
            return 0;
        }
        break;
    case WM_COMMAND:
        if (OnFrameworkCommand(hWnd, LOWORD(wParam))) return 0;
        break;
    case WM_CLOSE:
        CloseProgram();
        return 0;
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

void CD3DApplication::OnFrameSize(WPARAM kind) {
    if (windowed && d3dWindow != nullptr) windowStyle = static_cast<DWORD>(GetWindowLongA(d3dWindow, GWL_STYLE));
    if (kind == SIZE_MINIMIZED) {
        if (clipCursorWhenFullscreen && !windowed) ClipCursor(nullptr);
        Pause(true);
        minimized = true;
        maximized = false;
    } else if (kind == SIZE_MAXIMIZED) {
        if (minimized) Pause(false);
        minimized = false;
        maximized = true;
        HandleSizeChange();
    } else if (kind == SIZE_RESTORED) {
        if (maximized) {
            maximized = false;
            HandleSizeChange();
        } else if (minimized) {
            Pause(false);
            minimized = false;
            HandleSizeChange();
        }
    }
}

bool CD3DApplication::HideCursorWhenFullscreen() {
    if (!active || windowed) return false;
    SetCursor(nullptr);
    if (showCursorWhenFullscreen && device != nullptr) device->ShowCursor(TRUE);
    return true;
}

void CD3DApplication::MoveDeviceCursor() {
    if (!active || device == nullptr) return;
    POINT cursor;
    GetCursorPos(&cursor);
    if (!windowed) ScreenToClient(d3dWindow, &cursor);
    device->SetCursorPosition(cursor.x, cursor.y, 0);
}

bool CD3DApplication::OnFrameworkCommand(HWND hWnd, WORD command) {
    switch (command) {
    case IDM_CHANGEDEVICE:
        Pause(true);
        SelectNewDevice();
        Pause(false);
        return true;
    case IDM_TOGGLEFULLSCREEN:
        // A switch that cannot be made leaves the program windowed and
        // running (ToggleFullscreen has told the user why).
        Pause(true);
        ToggleFullscreen();
        Pause(false);
        return true;
    case IDM_TOGGLESTART:
        frameMoving = !frameMoving;
        QueryTimer(frameMoving ? TimerCommand::Start : TimerCommand::Stop);
        return false;
    case IDM_SINGLESTEP:
        QueryTimer(frameMoving ? TimerCommand::Stop : TimerCommand::Advance);
        frameMoving = false;
        singleStep = true;
        return false;
    case IDM_EXIT:
        CloseProgram();
        return true;
    }
    return false;
}

// Every close comes here: the frame's close button, Exit, a WM_CLOSE to the
// frame or the view, a report that must end the program and a frame that cannot
// be drawn. The frame goes with the view and the pane inside it, and nothing that
// waited runs once the close has begun, not even what was already posted again.
void CD3DApplication::CloseProgram() {
    // A failure the close itself reports finds it under way.
    if (inputGate.closing()) return;
    inputGate.close();
    ReleaseDevice();
    if (direct3D != nullptr) {
        direct3D->Release();
        direct3D = nullptr;
    }
    ShutdownApp();
    HWND topWindow = frameWindow != nullptr ? frameWindow : d3dWindow;
    if (frameWindow != nullptr) {
        HMENU menu = GetMenu(frameWindow);
        if (menu != nullptr) DestroyMenu(menu);
    }
    if (topWindow != nullptr) DestroyWindow(topWindow);
    PostQuitMessage(0);
    d3dWindow = nullptr;
    frameWindow = nullptr;
}

void CD3DApplication::HandleSizeChange() {
    const RECT previous = clientRect;
    if (ignoreSizeChange) return;
    ReadViewPlacement();
    if (clientRect.right - clientRect.left == previous.right - previous.left &&
        clientRect.bottom - clientRect.top == previous.bottom - previous.top)
        return;

    Pause(true);
    presentParams.BackBufferWidth = static_cast<UINT>(clientRect.right - clientRect.left);
    presentParams.BackBufferHeight = static_cast<UINT>(clientRect.bottom - clientRect.top);
    if (device != nullptr) {
        HRESULT reset = ResetDevice();
        if (FAILED(reset)) {
            if (reset != D3DERR_OUTOFVIDEOMEMORY) reset = D3DAPPERR_RESETFAILED;
            ReportError(reset, ErrorReportKind::MustExit);
        }
    }
    Pause(false);
}
