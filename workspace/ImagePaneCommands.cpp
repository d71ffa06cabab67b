// Toolbar commands, scrolling and resizing of the image pane.
#include "Diagnostics.h"
#include "ImageGroup.h"
#include "ImagePaneProc.h"
#include "ProcessOptions.h"
#include "ScrollPanel.h"

namespace {

const float kZoomStep = 0.5f;
const float kLeastZoom = 0.5f;
const int kTopMargin = -30;  // the first row of tiles sits under the toolbar

// Steps the active pane's zoom by step: from 1.0, zooming out gives 0.5, which is kept; again
// gives 0.0, which is below kLeastZoom and leaves the image as it is.
void zoomBy(ImageGroup* group, float step) {
    ImageWindow* pane = group->getActiveWindow();
    if (!pane) return;
    const float zoom = pane->zoom + step;
    // Below the least zoom there is nothing to show: the image stays as it is.
    if (zoom < kLeastZoom) return;
    BitmapHolder* holder = pane->getBitmap();
    // A rescale that returns -1 leaves the zoom and scroll state unchanged.
    if (holder->rescale(zoom) == -1) return;
    pane->zoom = zoom;
    // After a rescale the view returns to the left edge and to kTopMargin, set alike on the bars
    // and on the pane's offsets.
    holder->horizontalScrollBar.resetPosition();
    holder->verticalScrollBar.resetPosition();
    holder->horizontalScrollBar.position = 0;
    holder->verticalScrollBar.position = kTopMargin;
    pane->scrollX = 0;
    pane->scrollY = kTopMargin;
    repaintNow(group);
}

void removeLastPointOfPane(ImageGroup* group) {
    group->removeLastPoint();
    // Also drops the active panel's marked row when there is an active panel.
    if (activePanel) activePanel->removeMarkedRow();
}

// The bar's buttons, in the order their windows are compared with the source.
void commandFromBar(ImageGroup* group, HWND source) {
    // A command without a source window (menu, accelerator, the application)
    // is no button's, also when a bar button has no window.
    if (!source) return;
    const BarButton order[] = {RemovePointButton, LoadImageButton,
                               ReplaceImageButton, RemoveImageButton, PreviousImageButton, NextImageButton};
    for (BarButton button : order) {
        if (group->barButton(button) != source) continue;
        // True when at least one image was loaded after the first pane; removing a point,
        // replacing or removing an image need this, while loading and stepping do not.
        const bool extraPanes = group->imageCount() != 0;
        switch (button) {
            case RemovePointButton:
                if (extraPanes) removeLastPointOfPane(group);
                break;
            case LoadImageButton: group->loadNewImage(); break;
            case ReplaceImageButton:
                if (extraPanes) {
                    group->removeAllPoints();
                    group->replaceImage();
                }
                break;
            case RemoveImageButton:
                if (extraPanes) group->removeImage(group->getActiveWindow());
                break;
            case PreviousImageButton: group->previousImage(); break;
            case NextImageButton: group->nextImage(); break;
            default: break;
        }
        // Only the first button whose window matches is acted on.
        return;
    }
}

}  // namespace

void commandToImagePane(ImageGroup* group, WPARAM wParam, LPARAM lParam) {
    LogLine("Recieved a WM_COMMAND message");
    const int command = LOWORD(wParam);
    // The zoom commands return at once; the mode and mesh commands below still go on to the bar
    // check, which acts only when lParam is a bar button's window.
    if (command == CommandId::ZoomIn) return zoomBy(group, kZoomStep);
    if (command == CommandId::ZoomOut) return zoomBy(group, -kZoomStep);
    if (command == CommandId::MoveMode) dragMode = TransformMode::Move;
    if (command == CommandId::ScaleMode) dragMode = TransformMode::Scale;
    if (command == CommandId::RotateMode) dragMode = TransformMode::Rotate;
    if (command == CommandId::UpdateMesh) {
        // Only raises the flag and repaints at once; the update itself is left to whatever reads
        // meshUpdatePending.
        meshUpdatePending = 1;
        repaintNow(group);
    }
    commandFromBar(group, reinterpret_cast<HWND>(lParam));
}

void scrollImagePane(ImageGroup* group, bool vertical, WPARAM wParam) {
    ImageWindow* pane = group->getActiveWindow();
    if (!pane) return;
    BitmapHolder* holder = pane->getBitmap();
    ScrollBar& bar = vertical ? holder->verticalScrollBar : holder->horizontalScrollBar;
    RECT client = {};
    GetClientRect(pane->getHwnd(), &client);
    const int extent = vertical ? client.bottom : client.right;
    switch (LOWORD(wParam)) {
        // A line moves a twentieth of the client extent and a page a quarter: with a client height
        // of 400, that is 20 and 100.
        case SB_LINEUP: bar.position -= extent / 20; break;
        case SB_LINEDOWN: bar.position += extent / 20; break;
        case SB_PAGEUP: bar.position -= extent / 4; break;
        case SB_PAGEDOWN: bar.position += extent / 4; break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            // A signed field: the vertical range reaches below zero.
            bar.position = static_cast<short>(HIWORD(wParam));
            break;
        default: break;
    }
    // Clamped after every kind of step, so the position stays between minscroll and maxscroll.
    if (bar.position > bar.maxscroll) bar.position = bar.maxscroll;
    if (bar.position < bar.minscroll) bar.position = bar.minscroll;
    // The pane's offsets are taken from the bars before the repaint that uses them.
    takeScrollOffsets(pane);
    InvalidateRect(pane->getHwnd(), nullptr, TRUE);
    SetScrollPos(bar.hwnd, SB_CTL, bar.position, TRUE);
    SendMessageA(pane->getHwnd(), WM_PAINT, 0, 0);
}

void resizeImagePane(ImageGroup* group) {
    LogLine("WM_SIZE was called");
    ImageWindow* pane = group->getActiveWindow();
    if (!pane) return;
    BitmapHolder* holder = pane->getBitmap();
    RECT client = {};
    GetClientRect(pane->getHwnd(), &client);
    for (ScrollBar* bar : {&holder->horizontalScrollBar, &holder->verticalScrollBar}) {
        // Each bar is sized for the new client area and shown, and its thumb is set back to the
        // position it already held.
        bar->setWindowSize(client.right, client.bottom);
        bar->show();
        SetScrollPos(bar->hwnd, SB_CTL, bar->position, TRUE);
    }
}
