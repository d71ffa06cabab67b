// The points, edges and mouse clicks of one image pane, with the pane's shared
// point cursor and edge cursor. A pane made without a window has no lists; the
// operations then treat them as empty.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

#include "EdgeKeySet.h"
#include "PointList.h"
#include "PointRing.h"

class PointLists {
public:
    explicit PointLists(bool withLists = true);

    // Stamps the point with the counter, keeps a copy, and tells the pane's
    // parent with WM_LBUTTONDOWN (wParam the index). Beyond maxPoints the
    // point is dropped.
    void addPoint(PointRecord point, HWND pane, HWND parent);
    void addMouseClick(PointRecord point);
    bool isModified() const { return modified != 0; }
    bool hasMouseClick() const { return !mouseClicks.empty(); }
    // Clears the modified flag and returns the oldest click (an empty record when there is none).
    PointRecord takeMouseClick();
    void popMouseClick();
    void markChanged();
    int numPoints() const;
    void resetPointIterator();
    PointRecord getNextPoint();
    PointRecord* nextPoint();
    PointRecord getPointAt(int n);
    void selectAllPoints();
    void removeLastPoint();
    void removeAllPoints();
    void setMaxPoints(int n);

    // Stores the ordered pair unless the same (a, b) is stored already.
    void addEdge(int a, int b);
    void clearEdges();
    int numEdges() const;
    void resetEdgeIterator();
    EdgePair getNextEdge();

    bool hasLists() const { return present; }
    PointList& pointList() { return points; }
    const PointRing& mouseClickList() const { return mouseClicks; }

    int maxPoints;
    int pointCounter;
    int changeCount;
    BYTE modified;

private:
    static uint64_t edgeKey(int a, int b) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
    }
    void trimMouseClicks();

    bool present;
    PointList points;
    // Kept no longer than the point capacity: its newest clicks.
    PointRing mouseClicks;
    std::vector<EdgePair> edges;
    EdgeKeySet edgeKeys;
    PointList::iterator pointCursor;
    size_t edgeCursor;  // the next edge to read; edges.size() when past the last
    PointRecord pastTheEnd;
};
