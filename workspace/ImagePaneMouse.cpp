// Picking points with the left button, the rubber band, and dragging the
// selection: each move leaves a pending transform that the next paint applies.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ImageGroup.h"
#include "ImagePaneProc.h"
#include "ProcessOptions.h"

ClientPosition rubberBand[2] = {};
BYTE rubberBandActive = 0;
TransformMode dragMode = TransformMode::Move;
ClientPosition selectionPivot = {};
ClientPosition lastMousePosition = {};

namespace {

const float kHitBox = 10.0f;
const float kFarther = 20.0f;  // beyond any point inside the box

bool strictlyBetween(float value, float low, float high) { return low < value && value < high; }

// The indices the selected points carry: a drag step asks about every point, and a
// set of nodes would be made and freed at each step. Vertex numbers (from 0, about
// as many as the points) are looked up in a table of flags; any others in a
// sorted array.
class SelectedIndices {
public:
    explicit SelectedIndices(const PointList& points) {
        for (const PointRecord& point : points)
            if (point.selected) indices_.push_back(point.index);
        // Points are mostly in index order already.
        if (!std::is_sorted(indices_.begin(), indices_.end())) std::sort(indices_.begin(), indices_.end());
        if (indices_.empty() || indices_.front() < 0 || static_cast<size_t>(indices_.back()) > 4 * points.size() + 64)
            return;
        flags_.assign(static_cast<size_t>(indices_.back()) + 1, 0);
        for (int index : indices_) flags_[static_cast<size_t>(index)] = 1;
    }
    bool contains(int index) const {
        if (flags_.empty()) return std::binary_search(indices_.begin(), indices_.end(), index);
        return index >= 0 && static_cast<size_t>(index) < flags_.size() && flags_[static_cast<size_t>(index)];
    }

private:
    std::vector<int> indices_;
    std::vector<unsigned char> flags_;
};

// The point nearest the click among those within the box; the first in list
// order wins a tie. Returns false when none is inside.
bool findCandidate(ImageWindow* pane, float cx, float cy, PointRecord* candidate) {
    float best = kFarther;
    bool found = false;
    for (const PointRecord& point : pane->pointList()) {
        PointRecord zoomed;
        zoomed.x = point.x * pane->zoom;
        zoomed.y = point.y * pane->zoom;
        if (!strictlyBetween(cx, zoomed.x - kHitBox, zoomed.x + kHitBox) ||
            !strictlyBetween(cy, zoomed.y - kHitBox, zoomed.y + kHitBox))
            continue;
        PointRecord click;
        click.x = cx;
        click.y = cy;
        const float d = pointDistanceXY(zoomed, click);
        if (d < best) {
            best = d;
            *candidate = point;
            found = true;
        }
    }
    return found;
}

void takePivot(ImageWindow* pane) {
    float sumX = 0.0f, sumY = 0.0f;
    int count = 0;
    for (const PointRecord& point : pane->pointList()) {
        if (!point.selected) continue;
        sumX += point.x;
        sumY += point.y;
        ++count;
    }
    // With nothing selected nothing turns or scales; the pivot rests at the origin.
    selectionPivot = count > 0 ? ClientPosition{sumX / count, sumY / count} : ClientPosition{0.0f, 0.0f};
}

}  // namespace

float pointDistanceXY(PointRecord a, PointRecord b) {
    const double dy = static_cast<double>(a.y) - b.y;
    const double dx = static_cast<double>(a.x) - b.x;
    return static_cast<float>(std::sqrt(dy * dy + dx * dx));
}

void pressInImagePane(ImageGroup* group, int x, int y) {
    ImageWindow* pane = group->getActiveWindow();
    if (!pane) return;
    group->setMouseDown();
    takeScrollOffsets(pane);
    const float cx = static_cast<float>(x + pane->scrollX);
    const float cy = static_cast<float>(y + pane->scrollY);
    if (!shiftKeyDown && !controlKeyDown) {
        group->clearSticky();
        group->clearSelection();
    }
    PointRecord candidate;
    if (findCandidate(pane, cx, cy, &candidate)) {
        if (controlKeyDown && group->isPointSelected(candidate))
            group->deselectPoint(candidate);
        else
            group->selectPoint(candidate);
    } else {
        rubberBand[0] = rubberBand[1] = ClientPosition{static_cast<float>(x), static_cast<float>(y)};
        rubberBandActive = 1;
    }
    takePivot(pane);
    repaintNow(group);
}

void moveInImagePane(ImageGroup* group, int x, int y) {
    const float mx = static_cast<float>(x), my = static_cast<float>(y);
    const float ddx = mx - lastMousePosition.x, ddy = my - lastMousePosition.y;
    lastMousePosition = ClientPosition{mx, my};
    ImageWindow* pane = group->getActiveWindow();
    if (!pane) return;
    takeScrollOffsets(pane);
    if (rubberBandActive) {
        rubberBand[1] = ClientPosition{mx, my};
        const float left = std::fmin(rubberBand[0].x, mx), right = std::fmax(rubberBand[0].x, mx);
        const float top = std::fmin(rubberBand[0].y, my), bottom = std::fmax(rubberBand[0].y, my);
        for (PointRecord& point : pane->pointList()) {
            const float px = point.x * pane->zoom - static_cast<float>(pane->scrollX);
            const float py = point.y * pane->zoom - static_cast<float>(pane->scrollY);
            if (strictlyBetween(px, left, right) && strictlyBetween(py, top, bottom))
                point.selected = 1;
            else if (!point.sticky)
                point.selected = 0;
        }
        repaintNow(group);
    } else if (group->isMouseDown()) {
        // Every point that carries the index of a selected point, in one pass.
        const SelectedIndices moving(pane->pointList());
        for (PointRecord& point : pane->pointList()) {
            if (!moving.contains(point.index)) continue;
            point.dragDx = static_cast<int>(ddx);
            point.dragDy = static_cast<int>(ddy);
            point.transformMode = dragMode;
            point.transformPending = 1;
        }
        repaintNow(group);
    }
}

void releaseInImagePane(ImageGroup* group) {
    group->clearMouseDown();
    rubberBandActive = 0;
    group->stickSelection();
    if (autoUpdateMesh == 1) meshUpdatePending = 1;
    repaintNow(group);
}
