// Painting of the image pane: tiles, edges, point markers and the rubber band.
// The paint also applies the drag transforms that mouse moves left pending and
// performs a requested mesh update.
#include <cmath>
#include <new>
#include <vector>

#include "Diagnostics.h"
#include "ImageGroup.h"
#include "ImagePaneProc.h"
#include "ProcessOptions.h"

namespace {

const COLORREF kLineColours[4] = {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
const int kMarkerHalf = 3;

struct PanePens {
    HPEN selection;
    HPEN band;
    HPEN lines[4];
    PanePens() {
        selection = CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
        band = CreatePen(PS_DOT, 1, RGB(255, 255, 255));
        for (int i = 0; i < 4; ++i) lines[i] = CreatePen(PS_SOLID, 1, kLineColours[i]);
    }
    ~PanePens() {
        DeleteObject(selection);
        DeleteObject(band);
        for (HPEN pen : lines) DeleteObject(pen);
    }
};

void drawTiles(HDC dc, ImageWindow* pane) {
    BitmapHolder* holder = pane->getBitmap();
    const int tileWidth = static_cast<int>(static_cast<float>(holder->getWidth()) * pane->zoom);
    const int tileHeight = static_cast<int>(static_cast<float>(holder->getHeight()) * pane->zoom);
    const int columns = paintedRepeat(repeatHorizontal), rows = paintedRepeat(repeatVertical);
    for (int column = 0; column < columns; ++column)
        for (int row = 0; row < rows; ++row)
            holder->drawTile(dc, tileWidth, tileHeight, holder->displayBitmap, column, row, 0);
}

// Every edge a line of its own, all of them in one call: thousands of edges are
// drawn at every step of a drag.
void drawEdges(HDC dc, ImageWindow* pane, const std::vector<POINT>& snapshot) {
    if (meshReady != 1 || pane->numEdges() == 0) return;
    const int count = static_cast<int>(snapshot.size());
    const int edges = pane->numEdges();
    std::vector<POINT>& ends = pane->strokes.ends;
    std::vector<DWORD>& twos = pane->strokes.twos;
    ends.clear();
    twos.clear();
    try {
        ends.reserve(2 * static_cast<size_t>(edges));
        twos.reserve(static_cast<size_t>(edges));
    } catch (const std::bad_alloc&) {
        ShowErrorBox("Error: Out of Memory");
        return;
    }
    pane->resetEdgeIterator();
    for (int i = 0; i < edges; ++i) {
        const EdgePair edge = pane->getNextEdge();
        if (edge.a < 0 || edge.b < 0 || edge.a >= count || edge.b >= count) continue;
        ends.push_back(snapshot[edge.a]);
        ends.push_back(snapshot[edge.b]);
    }
    if (ends.empty()) return;
    twos.assign(ends.size() / 2, 2);  // within the room reserved
    PolyPolyline(dc, ends.data(), twos.data(), static_cast<DWORD>(twos.size()));
}

// A point's square marker: the outline from the bottom-right corner round to it again.
void markerOutline(float px, float py, POINT* outline) {
    const LONG x0 = static_cast<LONG>(px - kMarkerHalf), y0 = static_cast<LONG>(py - kMarkerHalf);
    const LONG x1 = static_cast<LONG>(px + kMarkerHalf), y1 = static_cast<LONG>(py + kMarkerHalf);
    outline[0] = POINT{x1, y1};
    outline[1] = POINT{x0, y1};
    outline[2] = POINT{x0, y0};
    outline[3] = POINT{x1, y0};
    outline[4] = POINT{x1, y1};
}

void drawMarker(HDC dc, float px, float py) {
    POINT outline[5];
    markerOutline(px, py, outline);
    Polyline(dc, outline, 5);
}

// Markers of one pen gathered into one PolyPolyline: a drag paints thousands of
// them at every step. Only for a paint without guides, whose labels would make
// the order of drawing show.
class MarkerOutlines {
public:
    explicit MarkerOutlines(PaneStrokes& strokes) : corners_(strokes.corners), counts_(strokes.counts) {
        corners_.clear();
        counts_.clear();
    }
    // Room for every marker of the paint, so that adding never allocates.
    bool reserve(size_t markers) {
        try {
            corners_.reserve(5 * markers);
            counts_.reserve(markers);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }
    void add(float px, float py) {
        corners_.resize(corners_.size() + 5);
        markerOutline(px, py, corners_.data() + corners_.size() - 5);
        counts_.push_back(5);
    }
    void draw(HDC dc) {
        if (!counts_.empty()) PolyPolyline(dc, corners_.data(), counts_.data(), static_cast<DWORD>(counts_.size()));
        corners_.clear();
        counts_.clear();
    }

private:
    std::vector<POINT>& corners_;
    std::vector<DWORD>& counts_;
};

bool anyGuides(const PointList& points) {
    for (const PointRecord& point : points)
        if (point.verticalGuide || point.horizontalGuide) return true;
    return false;
}

void drawBand(HDC dc, HPEN pen) {
    SelectObject(dc, pen);
    const int x0 = static_cast<int>(rubberBand[0].x), y0 = static_cast<int>(rubberBand[0].y);
    const int x1 = static_cast<int>(rubberBand[1].x), y1 = static_cast<int>(rubberBand[1].y);
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y0);
    LineTo(dc, x1, y1);
    LineTo(dc, x0, y1);
    LineTo(dc, x0, y0);
}

void drawGuides(HDC dc, const PointRecord& point, int px, int py, const BitmapHolder& holder) {
    if (point.verticalGuide) {
        MoveToEx(dc, px, 0, nullptr);
        LineTo(dc, px, holder.height);
    }
    if (point.horizontalGuide) {
        MoveToEx(dc, 0, py, nullptr);
        LineTo(dc, holder.width, py);
    }
    if (point.verticalGuide || point.horizontalGuide) {
        RECT label = {px + 4, py - 22, px + 100, py - 4};
        DrawTextA(dc, point.name, -1, &label, DT_LEFT | DT_TOP);
    }
}

// The pen selected into the paint's DC, chosen again only when it changes.
class PaneDcPen {
public:
    explicit PaneDcPen(HDC dc) : dc_(dc) {}
    void use(HGDIOBJ pen) {
        if (pen == current_) return;
        SelectObject(dc_, pen);
        current_ = pen;
    }

private:
    HDC dc_;
    HGDIOBJ current_ = nullptr;
};

// The point's marker in its pen, then its guides in black.
void drawPoint(HDC dc, PaneDcPen& pen, const PointRecord& point, float px, float py, HGDIOBJ markerPen,
               HGDIOBJ blackPen, const BitmapHolder& holder) {
    pen.use(markerPen);
    if (point.kind == 0) drawMarker(dc, px, py);
    if (!point.verticalGuide && !point.horizontalGuide) return;
    pen.use(blackPen);
    drawGuides(dc, point, static_cast<int>(px), static_cast<int>(py), holder);
}

}  // namespace

ClientPosition applyPendingTransform(PointRecord& point, float zoom) {
    ClientPosition p = {point.x * zoom, point.y * zoom};
    if (!point.transformPending) return p;
    const float kx = selectionPivot.x * zoom;
    const float ky = selectionPivot.y * zoom;
    switch (point.transformMode) {
        case TransformMode::Move:
            p.x = p.x + static_cast<float>(point.dragDx);
            p.y = p.y + static_cast<float>(point.dragDy);
            break;
        case TransformMode::Rotate: {
            const float angle = static_cast<float>(point.dragDy) * 0.1f;
            const double dx = p.x - kx, dy = p.y - ky;
            p.x = static_cast<float>(kx + std::cos(angle) * dx - std::sin(angle) * dy);
            p.y = static_cast<float>(ky + std::cos(angle) * dy + std::sin(angle) * dx);
            break;
        }
        case TransformMode::Scale:
            p.x = kx + (p.x - kx) * (1.0f + 0.02f * static_cast<float>(point.dragDx));
            p.y = ky + (p.y - ky) * (1.0f + 0.02f * static_cast<float>(point.dragDy));
            break;
    }
    point.x = p.x / zoom;
    point.y = p.y / zoom;
    point.transformPending = 0;
    return p;
}

void paintImagePane(ImageGroup* group) {
    ImageWindow* pane = group->getActiveWindow();
    if (!pane) return;
    takeScrollOffsets(pane);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(pane->getHwnd(), &paint);
    drawTiles(dc, pane);
    {
        PanePens pens;
        const float zoom = pane->zoom;
        const float sx = static_cast<float>(pane->scrollX), sy = static_cast<float>(pane->scrollY);
        PointList& points = pane->pointList();

        // The edges are drawn where the points stood before this paint's transforms.
        std::vector<POINT>& snapshot = pane->strokes.snapshot;
        snapshot.clear();
        bool haveSnapshot = true;
        try {
            snapshot.reserve(points.size());
            for (const PointRecord& p : points)
                snapshot.push_back(POINT{static_cast<LONG>(p.x * zoom - sx), static_cast<LONG>(p.y * zoom - sy)});
        } catch (const std::bad_alloc&) {
            ShowErrorBox("Error: Out of Memory");
            haveSnapshot = false;
        }
        if (lineColourIndex >= 0 && lineColourIndex < 4) SelectObject(dc, pens.lines[lineColourIndex]);
        if (haveSnapshot) drawEdges(dc, pane, snapshot);

        HGDIOBJ blackPen = GetStockObject(BLACK_PEN);
        PaneDcPen pen(dc);
        MarkerOutlines outlines(pane->strokes);
        const bool gathered = !anyGuides(points) && outlines.reserve(points.size());
        // Selected points are drawn after the others, so that a selection in a
        // dense mesh is not hidden under its neighbours.
        bool first = true;
        for (PointRecord& point : points) {
            const ClientPosition p = applyPendingTransform(point, zoom);
            if (!point.selected && !gathered)
                drawPoint(dc, pen, point, p.x - sx, p.y - sy, blackPen, blackPen, *pane->getBitmap());
            else if (!point.selected && point.kind == 0)
                outlines.add(p.x - sx, p.y - sy);
            if (first && meshUpdatePending) {
                // The refresh walks the points with the pane's shared cursor;
                // this pass keeps its own place.
                group->refreshMesh();
                group->refreshMesh();
                meshUpdatePending = 0;
            }
            first = false;
        }
        if (gathered) {
            pen.use(blackPen);
            outlines.draw(dc);
        }
        for (const PointRecord& point : points) {
            if (!point.selected) continue;
            if (!gathered)
                drawPoint(dc, pen, point, point.x * zoom - sx, point.y * zoom - sy, pens.selection, blackPen,
                          *pane->getBitmap());
            else if (point.kind == 0)
                outlines.add(point.x * zoom - sx, point.y * zoom - sy);
        }
        if (gathered) {
            pen.use(pens.selection);
            outlines.draw(dc);
        }
        if (rubberBandActive && !points.empty()) drawBand(dc, pens.band);
        SelectObject(dc, blackPen);
    }
    EndPaint(pane->getHwnd(), &paint);
}
