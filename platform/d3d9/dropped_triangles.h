// The triangles of a gathered draw that would draw nothing, found on the way into the
// batch so that GL neither shades the vertices only they use nor sets them up: those
// the cull mode drops, and those too thin to cover the centre of any pixel. For the
// program's markers, boxes at every vertex, that is more than half of what GL would
// otherwise do for them. A triangle is left out only by a clear margin, larger than
// what GL's own rounding of its corners could change; when GL could clip any of the
// draw (it could reach behind the eye, past the near or far plane or the view's
// edges), nothing is left out and GL decides.
//
// Which way a triangle faces on the screen is the sign of the determinant of its
// corners' clip-space x, y and w; by the Cauchy-Binet formula that is a sum of four
// products, the minors of the draw's transform times minors of the triangle's own
// positions. The latter are worked out once for a draw's buffers and kept while the
// buffers stay as they are, so that each draw costs a few sums per triangle and the
// placing of its vertices on the screen.
#pragma once
#include <cstdint>
#include <vector>

#include "d3d9/windows_headers.h"

namespace plat::d3d9 {

// What a gathered draw reads, for knowing it again.
struct DrawShape {
    uint64_t vertexStamp = 0, indexStamp = 0;  // BufferStorage::contentsStamp
    size_t firstVertexByte = 0;
    UINT stride = 0, positionOffset = 0, vertexCount = 0;
    UINT startIndex = 0, indexCount = 0, indexSize = 0;
    bool operator==(const DrawShape& o) const {
        return vertexStamp == o.vertexStamp && indexStamp == o.indexStamp && firstVertexByte == o.firstVertexByte &&
               stride == o.stride && positionOffset == o.positionOffset && vertexCount == o.vertexCount &&
               startIndex == o.startIndex && indexCount == o.indexCount && indexSize == o.indexSize;
    }
};

// What the test below takes GL's rasterisation to be: corners snapped to a 256th of
// a pixel or finer, and one sample a pixel, at its centre. Anything else and the
// draws go to GL unexamined.
struct Rasterisation {
    int subpixelBits = 0;
    int samples = 0;  // of the render target; 0 when it has one a pixel
    bool asAssumed() const { return subpixelBits >= 8 && samples <= 1; }
};

class DroppedTriangles {
public:
    // Finds which triangles of the draw draw nothing; false when it leaves them all to
    // GL. Thin triangles are looked for only when `solid` (filled, not wireframe or
    // points). `vertices` holds `available` bytes from the draw's first vertex,
    // `indices` the draw's indices (triangle list, counted from that vertex).
    bool prepare(DWORD cullMode, bool solid, const D3DVIEWPORT9& viewport, const D3DMATRIX& worldView,
                 const D3DMATRIX& projection, const DrawShape& shape, const BYTE* vertices, size_t available,
                 const BYTE* indices);
    // After prepare() found some: whether the draw's triangle of this number is left out.
    bool dropped(UINT triangle) const { return dropped_[triangle] != 0; }

private:
    bool learn(const DrawShape& shape, const BYTE* vertices, size_t available, const BYTE* indices);
    bool place(const double (*toClip)[4], double halfWidth, double halfHeight, const D3DVIEWPORT9& viewport);
    bool coversNoCentre(const uint32_t* corners, double slack) const;

    // Of the draw last learnt: the box around its positions and, per triangle, the
    // four 3 x 3 minors of its corners' (x, y, z, 1), then a bound on their terms.
    DrawShape shape_;
    bool known_ = false;   // shape_ was learnt
    bool usable_ = false;  // and can be culled (positions finite, indices in range)
    double low_[3] = {}, high_[3] = {};
    std::vector<uint32_t> corners_;  // three vertices a triangle
    std::vector<double> minors_;
    std::vector<uint8_t> dropped_;
    std::vector<float> axis_[3];  // the positions' x, y and z, each in a row of its own
    // Where on the screen the draw's vertices lie, as GL's window coordinates run.
    std::vector<float> columns_, rows_, clipW_;  // and the clip w they were divided by
};

}  // namespace plat::d3d9
