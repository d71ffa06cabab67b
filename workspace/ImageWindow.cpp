#include "ImageWindow.h"

#include <cstdio>
#include <cstring>

#include "Diagnostics.h"
#include "StringUtilities.h"
#include "ImagePaneProc.h"
#include "WidgetGroup.h"

namespace {

bool usesSolidClass(const char* name) { return std::strcmp(name, "base") == 0 || std::strcmp(name, "viewer") == 0; }

const char* registerPaneClass(HINSTANCE instance, const char* name) {
    const bool solid = usesSolidClass(name);
    const char* className = solid ? "IwinB2" : "Iwin";
    WNDCLASSA windowClass = {};
    windowClass.style = CS_VREDRAW;
    windowClass.lpfnWndProc = ImageWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = className;
    windowClass.hbrBackground = solid ? CreateSolidBrush(RGB(0, 7, 255)) : CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 190));
    // Registered once: later panes find the class with its first brush.
    if (!RegisterClassA(&windowClass)) DeleteObject(windowClass.hbrBackground);
    return className;
}


}  // namespace

ImageWindow::ImageWindow(HWND parent, HINSTANCE instanceHandle, int x, int y, int width, int height,
                         const char* paneName)
    : parentHwnd(parent), instance(instanceHandle), lists(true) {
    LogLine("beginning of constructor");
    rubberBandActive = 0;
    const char* className = registerPaneClass(instance, paneName);
    const bool base = std::strcmp(paneName, "base") == 0;
    // The base window only carries the hidden button bar: it is never shown and
    // so never takes input, wherever it lies.
    // Children clipped: the tiles and markers never paint over the toolbar and
    // scroll bars, which repaint only when they themselves are invalidated.
    const DWORD style = WS_CHILD | WS_CLIPCHILDREN | (base ? 0 : WS_VISIBLE);
    hwnd = CreateWindowExA(0, className, "Win", style, x, y, width, height, parent, nullptr, instance, nullptr);
    CopyStringChars(name, paneName, sizeof name);
    if (!base) {
        char previous[kWidgetNameSize];
        CopyStringChars(previous, widgetGroup.currentGroupName(), sizeof previous);
        char handle[24];
        std::snprintf(groupName, sizeof groupName, "%s%s", name, WidgetGroup::handleText(hwnd, handle));
        widgetGroup.setCurrentName(groupName);
        widgetGroup.addElementWithParent(previous, hwnd, "BASE1");
        widgetGroup.setCurrentName(previous);
    } else {
        widgetGroup.addElement(hwnd, "BASE2");
    }
    scrollX = 0;
    scrollY = 0;
}

ImageWindow::ImageWindow() : lists(false) {}

void ImageWindow::setImageFileName(const char* text) { CopyStringChars(imageFileName, text, sizeof imageFileName); }

void ImageWindow::setWindowPlacement(const char* placement, int x, int y, int width, int height) {
    CopyStringChars(placementName, placement, sizeof placementName);
    placementX = x;
    placementY = y;
    placementWidth = width;
    placementHeight = height;
    placementReserved = 0;
    lists.pointCounter = 0;
}

void ImageWindow::setText(const char* text) {
    for (HWND label : labels) SendMessageA(label, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

void ImageWindow::selectPoint(PointRecord point) {
    for (PointRecord& p : pointList())
        if (p.index == point.index) p.selected = 1;
}

void ImageWindow::deselectPoint(PointRecord point) {
    for (PointRecord& p : pointList())
        if (p.x == point.x && p.y == point.y) p.selected = 0;
}

bool ImageWindow::isPointSelected(PointRecord point) {
    for (PointRecord& p : pointList())
        if (p.x == point.x && p.y == point.y) return p.selected != 0;
    return false;
}

void ImageWindow::stickSelection() {
    for (PointRecord& p : pointList())
        if (p.selected) p.sticky = 1;
}

void ImageWindow::clearSticky() {
    for (PointRecord& p : pointList()) p.sticky = 0;
}

void ImageWindow::clearSelection() {
    for (PointRecord& p : pointList()) p.selected = 0;
}

void ImageWindow::setDragTransform(int pointIndex, float dx, float dy, TransformMode mode) {
    for (PointRecord& p : pointList()) {
        if (p.index != pointIndex) continue;
        p.dragDx = static_cast<int>(dx);
        p.dragDy = static_cast<int>(dy);
        p.transformMode = mode;
        p.transformPending = 1;
    }
}
