#include "d3d9/draw_batch.h"

#include <algorithm>
#include <cstring>

#include "d3d9/dropped_triangles.h"

namespace plat::d3d9 {

namespace {

// The draw's indices counted from `first`, without the triangles `dropped` leaves out;
// returns how many were written.
template <typename Index>
size_t copyIndices(const Index* in, UINT count, uint32_t first, const DroppedTriangles* dropped, uint32_t* out) {
    if (!dropped) {
        for (UINT i = 0; i < count; ++i) out[i] = first + in[i];
        return count;
    }
    size_t written = 0;
    for (UINT i = 0; i + 3 <= count; i += 3) {
        if (dropped->dropped(i / 3)) continue;
        out[written++] = first + in[i];
        out[written++] = first + in[i + 1];
        out[written++] = first + in[i + 2];
    }
    return written;
}

}  // namespace

void DrawBatch::add(GLenum mode, UINT stride, const BYTE* vertices, size_t available, UINT vertexCount,
                    const BYTE* indices, UINT indexSize, UINT indexCount, const CameraTransform& camera,
                    const DroppedTriangles* dropped) {
    mode_ = mode;
    stride_ = stride;
    uint32_t first = static_cast<uint32_t>(drawIndices_.size());
    uint32_t draw = static_cast<uint32_t>(transforms_.size());
    size_t bytes = static_cast<size_t>(vertexCount) * stride;
    size_t copied = std::min(bytes, available);
    BYTE* room = vertexRoom_ + vertexBytes_;
    memcpy(room, vertices, copied);
    memset(room + copied, 0, bytes - copied);
    vertexBytes_ += bytes;
    drawIndices_.insert(drawIndices_.end(), vertexCount, draw);
    // The index store only grows, so that adding to it writes each index once.
    if (indexCount_ + indexCount > indices_.size()) indices_.resize(std::max(2 * indices_.size(), indexCount_ + indexCount));
    uint32_t* out = indices_.data() + indexCount_;
    if (indexSize == 4)
        indexCount_ += copyIndices(reinterpret_cast<const uint32_t*>(indices), indexCount, first, dropped, out);
    else
        indexCount_ += copyIndices(reinterpret_cast<const uint16_t*>(indices), indexCount, first, dropped, out);
    BatchTransform& transform = transforms_.emplace_back();
    memcpy(transform.worldView, &camera.worldView.m[0][0], sizeof transform.worldView);
    // The row-major normal matrix as GLSL's column-major mat3.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) transform.normalColumns[4 * column + row] = camera.normalMatrix[3 * row + column];
}

void DrawBatch::clear() {
    vertexRoom_ = nullptr;
    vertexBytes_ = 0;
    drawIndices_.clear();
    indexCount_ = 0;
    transforms_.clear();
}

}  // namespace plat::d3d9
