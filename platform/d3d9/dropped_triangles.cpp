#include "d3d9/dropped_triangles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "d3d9/buffer.h"

namespace plat::d3d9 {

namespace {

// Draws coming nearer than this many pixels to the view's edges are left to GL.
constexpr double kEdgeRoom = 2.0;
// A bound on the relative error of the few single-precision sums and products that
// take a position to clip space in the programs: 16 units in the last place.
constexpr double kRounding = 1.0 / (1 << 20);
// GL snaps corners to a 256th of a pixel: half of that, doubled for room.
constexpr double kSnap = 1.0 / 256;

// The determinant of the 3 x 3 matrix with these rows.
double det3(const double* a, const double* b, const double* c) {
    return a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) + a[2] * (b[0] * c[1] - b[1] * c[0]);
}

// The sum of the magnitudes of the determinant's six products: its rounding error is
// a tiny part of this.
double det3Size(const double* a, const double* b, const double* c) {
    using std::fabs;
    return fabs(a[0]) * (fabs(b[1] * c[2]) + fabs(b[2] * c[1])) + fabs(a[1]) * (fabs(b[0] * c[2]) + fabs(b[2] * c[0])) +
           fabs(a[2]) * (fabs(b[0] * c[1]) + fabs(b[1] * c[0]));
}

// The three-element subsets of {0, 1, 2, 3}, in the order both sides of the sum use.
constexpr int kSubsets[4][3] = {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}};

}  // namespace

bool DroppedTriangles::learn(const DrawShape& shape, const BYTE* vertices, size_t available, const BYTE* indices) {
    // A locked buffer may change at any moment: nothing is kept of it.
    known_ = false;
    if (shape.vertexStamp == 0 || shape.indexStamp == 0) return false;
    // From here on a draw of the same shape gets the same answer, also when it is no.
    shape_ = shape;
    known_ = true;
    usable_ = false;
    if (shape.vertexCount == 0) return false;
    std::vector<double> positions(3 * static_cast<size_t>(shape.vertexCount));
    for (int k = 0; k < 3; ++k) low_[k] = high_[k] = 0;
    for (UINT v = 0; v < shape.vertexCount; ++v) {
        size_t at = static_cast<size_t>(v) * shape.stride + shape.positionOffset;
        if (at + 3 * sizeof(float) > available) return false;
        float p[3];
        memcpy(p, vertices + at, sizeof p);
        for (int k = 0; k < 3; ++k) {
            if (!std::isfinite(p[k])) return false;
            positions[3 * v + k] = p[k];
            low_[k] = v ? std::min(low_[k], double(p[k])) : p[k];
            high_[k] = v ? std::max(high_[k], double(p[k])) : p[k];
        }
    }
    UINT triangles = shape.indexCount / 3;
    minors_.assign(5 * static_cast<size_t>(triangles), 0.0);
    corners_.assign(3 * static_cast<size_t>(triangles), 0);
    dropped_.assign(triangles, 0);
    for (int k = 0; k < 3; ++k) {
        axis_[k].resize(shape.vertexCount);
        for (UINT v = 0; v < shape.vertexCount; ++v) axis_[k][v] = static_cast<float>(positions[3 * v + k]);
    }
    columns_.resize(shape.vertexCount);
    rows_.resize(shape.vertexCount);
    clipW_.resize(shape.vertexCount);
    for (UINT t = 0; t < triangles; ++t) {
        // Rows: x, y, z and 1 of the three corners.
        double rows[4][3];
        for (int corner = 0; corner < 3; ++corner) {
            uint32_t v = indexAt(indices, shape.indexSize, 3 * t + corner);
            if (v >= shape.vertexCount) return false;
            corners_[3 * t + corner] = v;
            for (int k = 0; k < 3; ++k) rows[k][corner] = positions[3 * v + k];
            rows[3][corner] = 1.0;
        }
        double* m = &minors_[5 * static_cast<size_t>(t)];
        for (int s = 0; s < 4; ++s) {
            const double *a = rows[kSubsets[s][0]], *b = rows[kSubsets[s][1]], *c = rows[kSubsets[s][2]];
            m[s] = det3(a, b, c);
            m[4] = std::max(m[4], det3Size(a, b, c));
        }
    }
    usable_ = true;
    return true;
}

bool DroppedTriangles::prepare(DWORD cullMode, bool solid, const D3DVIEWPORT9& viewport, const D3DMATRIX& worldView,
                               const D3DMATRIX& projection, const DrawShape& shape, const BYTE* vertices,
                               size_t available, const BYTE* indices) {
    // GL draws with counter-clockwise front faces in window coordinates whose y the
    // device's programs turn, so D3DCULL_CCW culls the triangles of negative area in
    // window coordinates, D3DCULL_CW those of positive area.
    const int facing = cullMode == D3DCULL_CCW ? -1 : cullMode == D3DCULL_CW ? 1 : 0;
    if ((!facing && !solid) || viewport.Width == 0 || viewport.Height == 0) return false;
    if (known_ && shape_ == shape ? !usable_ : !learn(shape, vertices, available, indices)) return false;

    // Position (x, y, z, 1) to clip-space x, y, w and z.
    double toClip[4][4];
    const int clipColumns[4] = {0, 1, 3, 2};
    for (int row = 0; row < 4; ++row)
        for (int out = 0; out < 4; ++out) {
            const int column = clipColumns[out];
            toClip[row][out] = double(worldView.m[row][0]) * projection.m[0][column] +
                               double(worldView.m[row][1]) * projection.m[1][column] +
                               double(worldView.m[row][2]) * projection.m[2][column] +
                               double(worldView.m[row][3]) * projection.m[3][column];
        }

    // Over the box around the positions, each of clip x, y, w and z lies within its
    // value at the middle plus or minus a radius; x / w and y / w then lie within their
    // ends over the least and the largest w. Only a draw inside the view is looked at:
    // GL clips nothing of it, where clipping could leave a sliver of a back face that
    // rounding turns round.
    const double halfWidth = 0.5 * viewport.Width, halfHeight = 0.5 * viewport.Height;
    double middle[4], radius[4];
    const double half[3] = {0.5 * (high_[0] - low_[0]), 0.5 * (high_[1] - low_[1]), 0.5 * (high_[2] - low_[2])};
    const double centre[3] = {low_[0] + half[0], low_[1] + half[1], low_[2] + half[2]};
    for (int out = 0; out < 4; ++out) {
        middle[out] = centre[0] * toClip[0][out] + centre[1] * toClip[1][out] + centre[2] * toClip[2][out] + toClip[3][out];
        radius[out] = half[0] * std::fabs(toClip[0][out]) + half[1] * std::fabs(toClip[1][out]) +
                      half[2] * std::fabs(toClip[2][out]);
    }
    const double wLow = middle[2] - radius[2], wHigh = middle[2] + radius[2];
    if (!(wLow > 0)) return false;
    // z stays between a thousandth of w and w less a thousandth.
    double nearRadius = 0, farRadius = 0;
    for (int k = 0; k < 3; ++k) {
        nearRadius += half[k] * std::fabs(toClip[k][3] - 1e-3 * toClip[k][2]);
        farRadius += half[k] * std::fabs((1 - 1e-3) * toClip[k][2] - toClip[k][3]);
    }
    if (!(middle[3] - 1e-3 * middle[2] > nearRadius) || !((1 - 1e-3) * middle[2] - middle[3] > farRadius)) return false;
    const double inverseLow = 1 / wLow, inverseHigh = 1 / wHigh;
    auto range = [&](int out, double* from, double* to) {
        const double least = middle[out] - radius[out], most = middle[out] + radius[out];
        *from = std::min(least * inverseLow, least * inverseHigh);
        *to = std::max(most * inverseLow, most * inverseHigh);
    };
    double xLow, xHigh, yLow, yHigh;
    range(0, &xLow, &xHigh);
    range(1, &yLow, &yHigh);
    const double reach = std::max(std::max(std::fabs(xLow), std::fabs(xHigh)), std::max(std::fabs(yLow), std::fabs(yHigh)));
    // A bound on the terms the programs' sums add for clip x, y and w: the largest
    // position times the largest of each world-view row, times each projection column.
    double rowSize = 0;
    for (int row = 0; row < 4; ++row) {
        double largest = std::max(std::max(std::fabs(worldView.m[row][0]), std::fabs(worldView.m[row][1])),
                                  std::max(std::fabs(worldView.m[row][2]), std::fabs(worldView.m[row][3])));
        rowSize += (row < 3 ? std::max(std::fabs(low_[row]), std::fabs(high_[row])) : 1.0) * largest;
    }
    double size[3];
    for (int out = 0; out < 3; ++out) {
        const int column = clipColumns[out];
        size[out] = rowSize * (std::fabs(projection.m[0][column]) + std::fabs(projection.m[1][column]) +
                               std::fabs(projection.m[2][column]) + std::fabs(projection.m[3][column]));
    }
    // Rounding could put a corner behind the eye, or the draw comes near the view's edges.
    if (!(wLow > 4 * kRounding * size[2])) return false;
    if (!(std::max(std::fabs(xLow), std::fabs(xHigh)) * halfWidth <= halfWidth - kEdgeRoom) ||
        !(std::max(std::fabs(yLow), std::fabs(yHigh)) * halfHeight <= halfHeight - kEdgeRoom))
        return false;

    // How far rounding in the programs and GL's snapping can move a corner on the
    // screen; moving each corner of a triangle that far in x and y changes twice its
    // area (the edges' cross product) by less than half of `margin`.
    // (The programs' rounding, and for thin triangles as much again for the placing here.)
    const double wander = 8 * kRounding / wLow;
    const double slack = kSnap + wander * std::max((size[0] + reach * size[2]) * halfWidth,
                                                   (size[1] + reach * size[2]) * halfHeight);
    // A bound on |ux| + |uy| + |vx| + |vy| of any triangle.
    const double edges = 2 * ((xHigh - xLow) * halfWidth + (yHigh - yLow) * halfHeight);
    const double margin = 4 * slack * edges + 16 * slack * slack;
    // Twice the area is -halfWidth * halfHeight * det / (w0 * w1 * w2), with det the
    // determinant of the corners' clip x, y, w; each w is at most wHigh.
    const double least = margin * wHigh * wHigh * wHigh / (halfWidth * halfHeight);

    // The sum's rounding error is far below 1e-12 of its terms' magnitudes, which
    // the largest sizes of the minors on both sides bound.
    double transformMinors[4], transformSize = 0;
    for (int s = 0; s < 4; ++s) {
        const double *a = toClip[kSubsets[s][0]], *b = toClip[kSubsets[s][1]], *c = toClip[kSubsets[s][2]];
        transformMinors[s] = det3(a, b, c);  // of the x, y and w columns
        transformSize = std::max(transformSize, det3Size(a, b, c));
    }
    const double rounding = 8e-12 * transformSize;
    if (solid && !place(toClip, halfWidth, halfHeight, viewport)) return false;
    bool any = false;
    const UINT triangles = static_cast<UINT>(dropped_.size());
    for (UINT t = 0; t < triangles; ++t) {
        const double* m = &minors_[5 * static_cast<size_t>(t)];
        const double det = transformMinors[0] * m[0] + transformMinors[1] * m[1] + transformMinors[2] * m[2] +
                           transformMinors[3] * m[3];
        bool drop = -facing * det > least + rounding * m[4];
        if (!drop && solid) drop = coversNoCentre(&corners_[3 * static_cast<size_t>(t)], slack);
        dropped_[t] = drop;
        any |= drop;
    }
    return any;
}

// Window coordinates less the programs' half-pixel shift, in single precision: the
// vertices are few, and all of them at once go in a loop the compiler runs several
// vertices at a time. The slack allows for this rounding as for the programs'.
// False when single precision does not hold the draw: positions near the float
// limit overflow on the way (to infinity, or to a quotient that is not a number),
// and GL, which works in the same precision, decides such a draw.
bool DroppedTriangles::place(const double (*toClip)[4], double halfWidth, double halfHeight,
                             const D3DVIEWPORT9& viewport) {
    float m[4][3];
    for (int row = 0; row < 4; ++row)
        for (int out = 0; out < 3; ++out) m[row][out] = static_cast<float>(toClip[row][out]);
    const float shiftX = static_cast<float>(halfWidth + viewport.X), shiftY = static_cast<float>(halfHeight + viewport.Y);
    const float scaleX = static_cast<float>(halfWidth), scaleY = static_cast<float>(-halfHeight);
    const float *xs = axis_[0].data(), *ys = axis_[1].data(), *zs = axis_[2].data();
    float *columns = columns_.data(), *rows = rows_.data(), *clipW = clipW_.data();
    const size_t count = columns_.size();
    for (size_t v = 0; v < count; ++v) {
        const float x = xs[v] * m[0][0] + ys[v] * m[1][0] + zs[v] * m[2][0] + m[3][0];
        const float y = xs[v] * m[0][1] + ys[v] * m[1][1] + zs[v] * m[2][1] + m[3][1];
        const float w = xs[v] * m[0][2] + ys[v] * m[1][2] + zs[v] * m[2][2] + m[3][2];
        columns[v] = x / w * scaleX + shiftX;
        rows[v] = y / w * scaleY + shiftY;
        clipW[v] = w;
    }
    // An infinite w gives a finite quotient of a finite x, but not where the vertex
    // lies. With w finite, an x or y that overflowed leaves its quotient beyond any
    // view; this bound keeps the centre test's whole numbers in range as well.
    constexpr float kFarthest = 1 << 30;
    for (size_t v = 0; v < count; ++v)
        if (!(std::fabs(clipW[v]) <= std::numeric_limits<float>::max() && std::fabs(columns[v]) <= kFarthest &&
              std::fabs(rows[v]) <= kFarthest))
            return false;
    return true;
}

// GL draws a filled triangle at the pixels whose centres lie in it. The centres are at
// whole window coordinates once the programs' half-pixel shift is taken off: a
// triangle whose corners (give or take their slack) keep between two columns or two
// rows of centres draws nothing.
bool DroppedTriangles::coversNoCentre(const uint32_t* corners, double slack) const {
    // No whole number lies from `low` to `high` when the largest one up to `high` is
    // below `low`. The draw lies inside the view, so its coordinates are not negative
    // and truncation finds that number.
    // A range a pixel wide or more always holds one (and is kept from the conversion,
    // which a large slack could take out of range).
    auto noWholeBetween = [](double low, double high) {
        return high - low < 1 && static_cast<double>(static_cast<int64_t>(high)) < low;
    };
    const float a = columns_[corners[0]], b = columns_[corners[1]], c = columns_[corners[2]];
    if (noWholeBetween(std::min(a, std::min(b, c)) - slack, std::max(a, std::max(b, c)) + slack)) return true;
    const float d = rows_[corners[0]], e = rows_[corners[1]], f = rows_[corners[2]];
    return noWholeBetween(std::min(d, std::min(e, f)) - slack, std::max(d, std::max(e, f)) + slack);
}

}  // namespace plat::d3d9
