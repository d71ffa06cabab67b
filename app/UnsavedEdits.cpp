#include "UnsavedEdits.h"

#include <cstring>

namespace {

// Bit for bit, so that a point that never moved is the same even where it is not a number.
bool same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

void UnsavedEdits::markSaved(const PointList& points) {
    carried = false;
    startFrom(points);
}

void UnsavedEdits::keepEditsOf(const PointList& points) {
    if (differ(points)) carried = true;
}

void UnsavedEdits::startFrom(const PointList& points) {
    unedited.clear();
    unedited.reserve(2 * points.size());
    for (const PointRecord& point : points) {
        unedited.push_back(point.x);
        unedited.push_back(point.y);
    }
}

bool UnsavedEdits::pending(const PointList& points) const { return carried || differ(points); }

bool UnsavedEdits::differ(const PointList& points) const {
    if (unedited.size() != 2 * points.size()) return true;
    size_t i = 0;
    for (const PointRecord& point : points) {
        if (!same(point.x, unedited[i]) || !same(point.y, unedited[i + 1])) return true;
        i += 2;
    }
    return false;
}
