#include "ImageViewerProc.h"

#include <cstdlib>
#include <vector>

#include "BitmapHolder.h"
#include "Diagnostics.h"
#include "DibRows.h"
#include "ImageGroup.h"
#include "NewButton.h"
#include "OutlineTrace.h"
#include "ScrollPanel.h"

ImageGroup* viewerGroup = nullptr;
std::vector<PointRecord> outlinePoints;
std::vector<PointRecord> orderedOutline;

namespace {

const uint64_t kMaxTracedPixels = 64u * 1024u * 1024u;

// The black pixels of the pane's image, the top row first; empty when there
// is no image to read.
std::vector<bool> blackPixels(HWND window, BitmapHolder* holder) {
    const int w = holder->getWidth();
    const int h = holder->getHeight();
    if (!holder->hbm || w <= 0 || h <= 0 || static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > kMaxTracedPixels)
        return {};
    const size_t rowBytes = paddedRow(static_cast<uint32_t>(w) * 3u);
    std::vector<BYTE> rows(rowBytes * h);
    HDC dc = GetDC(window);
    const int lines = readRows24(dc, holder->hbm, w, h, rows.data());
    ReleaseDC(window, dc);
    if (lines == 0) return {};
    std::vector<bool> black(static_cast<size_t>(w) * h);
    for (int row = 0; row < h; ++row) {
        const BYTE* in = rows.data() + static_cast<size_t>(h - 1 - row) * rowBytes;  // bottom row first
        for (int column = 0; column < w; ++column) {
            const BYTE* pixel = in + 3 * column;
            black[static_cast<size_t>(row) * w + column] = pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0;
        }
    }
    return black;
}

void traceOutline(HWND window) {
    BitmapHolder* holder = viewerGroup ? viewerGroup->getActiveBitmap() : nullptr;
    if (!holder) return;
    const std::vector<bool> black = blackPixels(window, holder);
    appendOutlinePixels(black, holder->getWidth(), holder->getHeight(), &outlinePoints);
    orderOutline(&outlinePoints, &orderedOutline);
    for (size_t corner : outlineCorners(outlinePoints)) viewerGroup->addPoint(outlinePoints[corner]);
}

void consumeMouseClick() {
    LogLine("WM_LBUTTONDOWN from ImageViewer");
    if (!viewerGroup || !viewerGroup->isModified() || !viewerGroup->hasMouseClick()) return;
    viewerGroup->takeMouseClick();
    viewerGroup->resetPointIterator();
    for (int i = viewerGroup->numPoints(); i > 0; --i) viewerGroup->nextPoint();
    viewerGroup->popMouseClick();
}

}  // namespace

LRESULT CALLBACK ImageViewerWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
        case WM_SIZE:
        case WM_KILLFOCUS:
        case WM_QUERYOPEN:
        case WM_MOUSEMOVE:
            return 0;
        case WM_DESTROY:
            ExitProcess(0);
            return 0;
        case WM_PAINT: {
            if (HWND pane = viewerGroup ? viewerGroup->getActiveHwnd() : nullptr)
                SendMessageA(pane, WM_PAINT, wParam, lParam);
            PAINTSTRUCT paint;
            BeginPaint(hwnd, &paint);
            EndPaint(hwnd, &paint);
            return 0;
        }
        case WM_HSCROLL:
        case WM_VSCROLL:
            if (activePanel) SendMessageA(activePanel->getOuterHwnd(), message, wParam, lParam);
            return 0;
        case WM_LBUTTONDOWN:
            consumeMouseClick();
            return 0;
        case WM_COMMAND: {
            NewButton* button = findButtonByName("calculate points");
            if (button && reinterpret_cast<HWND>(lParam) == button->getHwnd()) traceOutline(hwnd);
            return 0;
        }
        default:
            return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}
