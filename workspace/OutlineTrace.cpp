#include "OutlineTrace.h"

#include <cmath>
#include <set>
#include <tuple>

PointRecord* bezierControlPoints = nullptr;

namespace {

const float kFarAway = 1000.0f;
const float kVerticalSlope = 100000.0f;

PointRecord pixelPoint(int column, int row) {
    PointRecord point;
    point.x = static_cast<float>(column);
    point.y = static_cast<float>(row);
    point.z = 0.0f;
    return point;
}

using Position = std::tuple<float, float, float>;
Position positionOf(const PointRecord& p) { return Position(p.x, p.y, p.z); }

// The nearest entry other than `current` and `excluded` at a distance above 0
// and below 1000 whose position is not taken yet; -1 when there is none.
long nearestCandidate(const std::vector<PointRecord>& outline, size_t current, long excluded,
                      const std::set<Position>& taken, float* distance) {
    long best = -1;
    float bestDistance = kFarAway;
    for (size_t j = 0; j < outline.size(); ++j) {
        if (j == current || static_cast<long>(j) == excluded) continue;
        const float d = pointDistance(outline[j], outline[current]);
        if (d == 0.0f || d >= bestDistance || taken.count(positionOf(outline[j]))) continue;
        best = static_cast<long>(j);
        bestDistance = d;
    }
    if (best >= 0) *distance = bestDistance;
    return best;
}

float slope(const PointRecord& from, const PointRecord& to) {
    const float dx = to.x - from.x;
    return dx == 0.0f ? kVerticalSlope : (to.y - from.y) / dx;
}

}  // namespace

void appendOutlinePixels(const std::vector<bool>& black, int width, int height, std::vector<PointRecord>* outline) {
    if (width <= 0 || height <= 0 || black.size() < static_cast<size_t>(width) * height) return;
    auto isBlack = [&](int column, int row) {
        return row >= 0 && row < height && black[static_cast<size_t>(row) * width + column];
    };
    bool first = true;
    bool inside = false;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            if (isBlack(column, row)) {
                if (first) {
                    outline->push_back(pixelPoint(column, row));
                    first = false;
                    inside = true;
                } else if (!isBlack(column, row - 1) || !isBlack(column, row + 1)) {
                    outline->push_back(pixelPoint(column, row));
                }
            } else if (inside) {
                outline->push_back(pixelPoint(column, row));
                inside = false;
                first = true;
            }
        }
    }
}

void orderOutline(std::vector<PointRecord>* outlinePoints, std::vector<PointRecord>* ordered) {
    std::vector<PointRecord>& outline = *outlinePoints;
    const size_t n = outline.size();
    std::set<Position> taken;
    for (const PointRecord& p : *ordered) taken.insert(positionOf(p));

    size_t current = 0;
    float dx = 0.0f, dy = 0.0f, dz = 0.0f;
    long best1 = -1, best2 = -1;  // a search that finds nothing keeps the last step's
    float d1 = 0.0f, d2 = 0.0f;
    bool firstStep = true;
    for (size_t step = 0; step < n; ++step) {
        float d = 0.0f;
        long found = nearestCandidate(outline, current, -1, taken, &d);
        if (found >= 0) {
            best1 = found;
            d1 = d;
        }
        found = nearestCandidate(outline, current, best1, taken, &d);
        if (found >= 0) {
            best2 = found;
            d2 = d;
        }
        // With fewer than three points a candidate may never have been found:
        // the walk goes on with the one there is, and ends without any.
        if (best1 < 0 && best2 < 0) break;
        if (best1 < 0) {
            best1 = best2;
            d1 = d2;
        }
        if (best2 < 0) {
            best2 = best1;
            d2 = d1;
        }
        if (firstStep) {
            ordered->push_back(outline[current]);
            taken.insert(positionOf(outline[current]));
            const PointRecord& chosen = outline[d1 <= d2 ? best1 : best2];
            dx = outline[current].x - chosen.x;
            dy = outline[current].y - chosen.y;
            dz = outline[current].z - chosen.z;
            firstStep = false;
        }
        PointRecord predicted = outline[current];
        predicted.x += dx;
        predicted.y += dy;
        predicted.z += dz;
        const int e1 = static_cast<int>(pointDistance(outline[best1], predicted));
        const int e2 = static_cast<int>(pointDistance(outline[best2], predicted));
        const size_t next = static_cast<size_t>(e1 < e2 ? best1 : best2);
        ordered->push_back(outline[next]);
        taken.insert(positionOf(outline[next]));
        dx = outline[current].x - outline[next].x;
        dy = outline[current].y - outline[next].y;
        dz = outline[current].z - outline[next].z;
        current = next;
    }
    for (size_t i = 0; i < n && i < ordered->size(); ++i) outline[i] = (*ordered)[i];
}

std::vector<size_t> outlineCorners(const std::vector<PointRecord>& outline) {
    std::vector<size_t> corners;
    if (outline.empty()) return corners;
    corners.push_back(0);
    size_t last = 0;
    while (last + 1 < outline.size()) {
        const float s1 = slope(outline[last], outline[last + 1]);
        size_t k = last + 1;
        while (k < outline.size() && std::fabs(slope(outline[last], outline[k]) - s1) < 1.0f) ++k;
        if (k >= outline.size()) break;
        corners.push_back(k);
        last = k;
    }
    return corners;
}

float pointDistance(PointRecord a, PointRecord b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float bezierX(int r, int i, float t, int unused) {
    if (!bezierControlPoints) return 0.0f;
    if (r <= 0) return bezierControlPoints[i].x;
    return static_cast<float>((1.0 - t) * bezierX(r - 1, i, t, unused) + t * bezierX(r - 1, i + 1, t, unused));
}

float bezierY(int r, int i, float t, int unused) {
    if (!bezierControlPoints) return 0.0f;
    if (r <= 0) return bezierControlPoints[i].y;
    return static_cast<float>((1.0 - t) * bezierY(r - 1, i, t, unused) + t * bezierY(r - 1, i + 1, t, unused));
}
