#include "PointLists.h"

#include <iterator>

#include "Diagnostics.h"

PointLists::PointLists(bool withLists)
    : maxPoints(70000), pointCounter(0), changeCount(0), modified(0), present(withLists), edgeCursor(0) {
    pointCursor = points.end();
}

void PointLists::addPoint(PointRecord point, HWND pane, HWND parent) {
    if (!present || numPoints() >= maxPoints) return;
    point.groupEntry.init(pane);
    point.index = pointCounter;
    points.push_back(point);
    addMouseClick(point);
    markChanged();
    SendMessageA(parent, WM_LBUTTONDOWN, static_cast<WPARAM>(pointCounter), 0);
    ++pointCounter;
}

void PointLists::addMouseClick(PointRecord point) {
    if (!present) return;
    mouseClicks.push(point, maxPoints > 0 ? static_cast<size_t>(maxPoints) : 0);
    modified = 1;
}

PointRecord PointLists::takeMouseClick() {
    modified = 0;
    return mouseClicks.empty() ? PointRecord() : mouseClicks.front();
}

void PointLists::popMouseClick() {
    mouseClicks.popFront();
}

void PointLists::trimMouseClicks() {
    mouseClicks.trimTo(maxPoints > 0 ? static_cast<size_t>(maxPoints) : 0);
}

void PointLists::markChanged() {
    ++changeCount;
    modified = 1;
}

int PointLists::numPoints() const { return static_cast<int>(points.size()); }

void PointLists::resetPointIterator() {
    if (!present) {
        LogLine("points is null");
        return;
    }
    pointCursor = points.begin();
}

PointRecord PointLists::getNextPoint() { return *nextPoint(); }

PointRecord* PointLists::nextPoint() {
    // Reading past the end is outside what callers do; it yields a blank record.
    if (pointCursor == points.end()) {
        pastTheEnd = PointRecord();
        return &pastTheEnd;
    }
    return &*pointCursor++;
}

PointRecord PointLists::getPointAt(int n) {
    resetPointIterator();
    if (n < 0 || n >= numPoints()) return PointRecord();
    for (int i = 0; i < n; ++i) nextPoint();
    return *pointCursor;
}

void PointLists::selectAllPoints() {
    for (PointRecord& point : points) point.selected = 1;
}

void PointLists::removeLastPoint() {
    if (points.empty()) return;
    auto last = std::prev(points.end());
    last->groupEntry.release();
    if (pointCursor == last) pointCursor = points.end();
    points.pop_back();
    --pointCounter;
}

void PointLists::removeAllPoints() {
    for (int n = numPoints(); n > 0; --n) removeLastPoint();
}

void PointLists::setMaxPoints(int n) {
    maxPoints = n;
    while (numPoints() > n && numPoints() > 0) removeLastPoint();
    trimMouseClicks();
}

void PointLists::addEdge(int a, int b) {
    if (!present) return;
    // The pane's edge cursor ends past the last edge, as after a scan of all edges.
    if (edgeKeys.insert(edgeKey(a, b))) edges.push_back(EdgePair{a, b});
    edgeCursor = edges.size();
}

void PointLists::clearEdges() {
    // The memory stays for the next mesh's edges.
    edges.clear();
    edgeKeys.clear();
    edgeCursor = 0;
}

int PointLists::numEdges() const { return static_cast<int>(edges.size()); }

void PointLists::resetEdgeIterator() {
    if (present) edgeCursor = 0;
}

EdgePair PointLists::getNextEdge() {
    if (edgeCursor >= edges.size()) return EdgePair{0, 0};
    return edges[edgeCursor++];
}
