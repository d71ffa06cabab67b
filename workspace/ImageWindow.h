// One image pane: a child window showing one image, tiled and zoomed, with the
// points and edges of the mesh drawn over it.
#pragma once
#include <windows.h>

#include <vector>

#include "BitmapHolder.h"
#include "PaneStrokes.h"
#include "PointLists.h"
#include "PointRecord.h"

class ImageGroup;

const int kPaneNameSize = 200;

class ImageWindow {
public:
    ImageWindow(HWND parent, HINSTANCE instance, int x, int y, int width, int height, const char* name);
    // A pane without a window or lists.
    ImageWindow();
    ~ImageWindow() = default;
    ImageWindow(const ImageWindow&) = delete;
    ImageWindow& operator=(const ImageWindow&) = delete;

    HWND getHwnd() const { return hwnd; }
    HWND getParentHwnd() const { return parentHwnd; }
    BitmapHolder* getBitmap() { return &bitmap; }
    HINSTANCE getInstance() const { return instance; }
    void setIndex(int value) { index = value; }
    void setOwner(ImageGroup* value) { owner = value; }
    const char* getImageFileName() const { return imageFileName; }
    void setImageFileName(const char* text);
    void setActiveFlag(bool value) { activeFlag = value ? 1 : 0; }
    void setWindowPlacement(const char* name, int x, int y, int width, int height);
    void setText(const char* text);
    void addLabel(HWND label) { labels.push_back(label); }

    // Points and edges.
    void addPoint(PointRecord point) { lists.addPoint(point, hwnd, parentHwnd); }
    void addMouseClick(PointRecord point) { lists.addMouseClick(point); }
    bool isModified() const { return lists.isModified(); }
    bool hasMouseClick() const { return lists.hasMouseClick(); }
    PointRecord takeMouseClick() { return lists.takeMouseClick(); }
    void popMouseClick() { lists.popMouseClick(); }
    void markChanged() { lists.markChanged(); }
    int numPoints() const { return lists.numPoints(); }
    void resetPointIterator() { lists.resetPointIterator(); }
    PointRecord getNextPoint() { return lists.getNextPoint(); }
    PointRecord* nextPoint() { return lists.nextPoint(); }
    PointRecord getPointAt(int n) { return lists.getPointAt(n); }
    void selectAllPoints() { lists.selectAllPoints(); }
    void removeLastPoint() { lists.removeLastPoint(); }
    void removeAllPoints() { lists.removeAllPoints(); }
    void setMaxPoints(int n) { lists.setMaxPoints(n); }
    void addEdge(int a, int b) { lists.addEdge(a, b); }
    void clearEdges() { lists.clearEdges(); }
    int numEdges() const { return lists.numEdges(); }
    void resetEdgeIterator() { lists.resetEdgeIterator(); }
    EdgePair getNextEdge() { return lists.getNextEdge(); }
    // The points themselves, for passes that must not move the shared cursor.
    PointList& pointList() { return lists.pointList(); }

    // Selection and dragging.
    void setMouseDown() { mouseDown = 1; }
    void clearMouseDown() { mouseDown = 0; }
    bool isMouseDown() const { return mouseDown != 0; }
    void selectPoint(PointRecord point);
    void deselectPoint(PointRecord point);
    bool isPointSelected(PointRecord point);
    void stickSelection();
    void clearSticky();
    void clearSelection();
    void setDragTransform(int pointIndex, float dx, float dy, TransformMode mode);

    HWND hwnd = nullptr;
    HWND parentHwnd = nullptr;
    HINSTANCE instance = nullptr;
    char groupName[kPaneNameSize] = {};
    char name[kPaneNameSize] = {};
    char placementName[kPaneNameSize] = {};
    int placementX = 0, placementY = 0, placementWidth = 0, placementHeight = 0;
    int placementReserved = 0;
    BYTE activeFlag = 0;
    int index = 0;
    BYTE mouseDown = 0;
    char imageFileName[700] = {};
    float zoom = 1.0f;
    ImageGroup* owner = nullptr;
    int scrollX = 0;
    int scrollY = 0;
    int addedPane = 0;
    PointLists lists;
    std::vector<HWND> labels;
    BitmapHolder bitmap;
    PaneStrokes strokes;
};
