// The application's image workspace in the frame's right half: one group with one
// pane, sized for the program's meshes, handed to the framework as its hook.
#include "ImageWorkspace.h"

#include "BitmapHolder.h"
#include "ImageGroup.h"
#include "MyD3DApplication.h"

namespace {

void RefreshTheMesh() { theApp.RefreshMeshFromPoints(); }

ImageGroup* CreateWorkspace(HWND frame, HINSTANCE instance) {
    ImageGroup* group = addImageGroup(frame, instance, 300, 0, 300, 300, &theApp.inputGate);
    group->setWindowPlacement("TexWnd", 300, 0, 300, 300);
    group->setMaxPoints(7000);
    group->setMaxImages(1000);
    group->setActiveWindowFlag(true);
    group->setMeshRefresh(RefreshTheMesh);
    return group;
}

HWND ActivePane(ImageGroup* group) { return group->getActiveHwnd(); }

void FitScrollBars(ImageGroup* group, HWND pane, int width, int height) {
    BitmapHolder* bitmap = group->getActiveBitmap();
    bitmap->horizontalScrollBar.moveScroll(pane);
    bitmap->verticalScrollBar.moveScroll(pane);
    bitmap->horizontalScrollBar.setWindowSize(width, height);
    bitmap->verticalScrollBar.setWindowSize(width, height);
}

}  // namespace

ImageWorkspaceHook ApplicationImageWorkspace() {
    ImageWorkspaceHook hook;
    hook.create = CreateWorkspace;
    hook.paneWindow = ActivePane;
    hook.fitScrollBars = FitScrollBars;
    return hook;
}
