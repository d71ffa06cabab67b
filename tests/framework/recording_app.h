// An application object that records the framework's calls of its hooks, and
// splits the frame on resize as the program's frame procedure does.
#pragma once
#include <string>
#include <vector>

#include "D3DApplication.h"

class RecordingApp : public CD3DApplication {
public:
    std::vector<std::string> calls;
    HRESULT initOnceResult = S_OK;
    HRESULT createResult = S_OK;
    HRESULT restoreResult = S_OK;
    bool refuseEveryDevice = false;
    int framesRendered = 0;
    // Posts the exit command after this many frames (0: never).
    int exitAfterFrames = 0;
    // The frame of this number cannot be drawn (0: every frame can).
    int failingFrame = 0;

    RecordingApp() { deviceEnumerator.usesDepthBuffer = true; }

    HRESULT ConfirmDeviceCaps(const D3DCAPS9*, DWORD, D3DFORMAT, D3DFORMAT) override {
        return refuseEveryDevice ? E_FAIL : S_OK;
    }
    HRESULT InitOnce() override { return Record("InitOnce", initOnceResult); }
    HRESULT CreateDeviceResources() override { return Record("Create", createResult); }
    HRESULT RestoreDeviceResources() override { return Record("Restore", restoreResult); }
    HRESULT InvalidateDeviceResources() override { return Record("Invalidate", S_OK); }
    HRESULT DestroyDeviceResources() override { return Record("Destroy", S_OK); }
    HRESULT ShutdownApp() override { return Record("Shutdown", S_OK); }
    HRESULT UpdateFrame() override { return Record("Update", S_OK); }
    HRESULT RenderScene() override {
        ++framesRendered;
        if (framesRendered == exitAfterFrames) PostMessageA(d3dWindow, WM_COMMAND, IDM_EXIT, 0);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 255), 1.0f, 0);
        return framesRendered == failingFrame ? E_FAIL : S_OK;
    }
    LRESULT MsgProcMain(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SIZE && d3dWindow != nullptr && windowed) LayOutHalves();
        return CD3DApplication::MsgProc(hWnd, message, wParam, lParam);
    }

    std::vector<std::string> TakeCalls() {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }

private:
    HRESULT Record(const char* name, HRESULT result) {
        calls.push_back(name);
        return result;
    }
};

using Calls = std::vector<std::string>;
