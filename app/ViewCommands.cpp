// The Direct3D view's message procedure: the accelerator commands that choose
// how the mesh is drawn and kept on the device.
#include "Diagnostics.h"
#include "MyD3DApplication.h"
#include "resource.h"

namespace {

const int kFirstObjectsPerSide = 40014;
const int kLastObjectsPerSide = 40019;

}  // namespace

bool CMyD3DApplication::HandleDisplayCommand(int id) {
    switch (id) {
        case IDM_DYNAMICMESH:
            meshPoolFlags = meshPoolFlags == D3DXMESH_DYNAMIC ? D3DXMESH_MANAGED : D3DXMESH_DYNAMIC;
            InvalidateDeviceResources();
            RestoreDeviceResources();
            return true;
        case IDM_SHOWUNOPTIMIZED:
            vertexCacheOptimized = 0;
            stripReordered = 0;
            return true;
        case IDM_DRAWONESTRIP:
            drawManyStrips = 0;
            drawSingleStrip = 1;
            return true;
        case IDM_DRAWMANYSTRIPS:
            drawManyStrips = 1;
            drawSingleStrip = 0;
            return true;
        case IDM_FORCEFVF:
            forceStandardFvf = forceStandardFvf ? 0 : 1;
            // The hooks rebuild from the mesh in memory, so the user's edits
            // survive; the file is not read again.
            RebuildScene();
            return true;
        case IDM_SHOWSTRIPREORDERED:
            vertexCacheOptimized = 0;
            stripReordered = 1;
            return true;
        case IDM_SHOWVCACHEOPTIMIZED:
            vertexCacheOptimized = 1;
            stripReordered = 0;
            return true;
        case IDM_DRAWTRIANGLELISTS:
            drawManyStrips = 0;
            drawSingleStrip = 0;
            return true;
    }
    if (id >= kFirstObjectsPerSide && id <= kLastObjectsPerSide) {
        objectsPerSide = id - (kFirstObjectsPerSide - 1);
        return true;
    }
    return false;
}

LRESULT CMyD3DApplication::MsgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && wParam == VK_SHIFT) LogLine("WM_KEYDOWN in CMyD3DApplication::MsgProc");
    trackball.HandleMouse(hWnd, message, wParam, lParam);
    if (message == WM_CONTEXTMENU) return 0;
    if (message == WM_COMMAND) {
        // Esc and Alt+X reach the view.
        if (LOWORD(wParam) == IDM_EXIT && !MayDropEdits()) return 0;
        HandleDisplayCommand(LOWORD(wParam));
    }
    return CD3DApplication::MsgProc(hWnd, message, wParam, lParam);
}
