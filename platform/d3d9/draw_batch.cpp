#include "d3d9/draw_batch.h"

#include <algorithm>
#include <cstring>

#include "d3d9/buffer.h"
#include "d3d9/dropped_triangles.h"

namespace plat::d3d9 {

namespace {

// `bytes` bytes of the vertices from `at` on; those past `available` are zeros.
void copyVertexBytes(BYTE* to, const BYTE* vertices, size_t available, size_t at, size_t bytes) {
    size_t copied = at < available ? std::min(bytes, available - at) : 0;
    memcpy(to, vertices + at, copied);
    memset(to + copied, 0, bytes - copied);
}

}  // namespace

void DrawBatch::add(GLenum mode, UINT stride, const BYTE* vertices, size_t available, UINT vertexCount,
                    const BYTE* indices, UINT indexSize, UINT indexCount, const CameraTransform& camera,
                    const DroppedTriangles* dropped) {
    mode_ = mode;
    stride_ = stride;
    const uint32_t first = static_cast<uint32_t>(drawIndices_.size());
    const uint32_t draw = static_cast<uint32_t>(transforms_.size());
    // The index store only grows, so that adding to it writes each index once.
    if (indexCount_ + indexCount > indices_.size()) indices_.resize(std::max(2 * indices_.size(), indexCount_ + indexCount));
    uint32_t* out = indices_.data() + indexCount_;
    BYTE* room = vertexRoom_ + vertexBytes_;
    if (!dropped) {
        const size_t bytes = static_cast<size_t>(vertexCount) * stride;
        copyVertexBytes(room, vertices, available, 0, bytes);
        vertexBytes_ += bytes;
        drawIndices_.insert(drawIndices_.end(), vertexCount, draw);
        for (UINT i = 0; i < indexCount; ++i) out[i] = first + indexAt(indices, indexSize, i);
        indexCount_ += indexCount;
    } else {
        // Only the vertices the kept triangles use, numbered as they first come.
        if (renumbered_.size() < vertexCount) renumbered_.resize(vertexCount);
        std::fill(renumbered_.begin(), renumbered_.begin() + vertexCount, kUnused);
        uint32_t used = 0;
        size_t written = 0;
        for (UINT i = 0; i + 3 <= indexCount; i += 3) {
            if (dropped->dropped(i / 3)) continue;
            for (UINT k = i; k < i + 3; ++k) {
                uint32_t v = indexAt(indices, indexSize, k);
                if (renumbered_[v] == kUnused) {
                    copyVertexBytes(room + static_cast<size_t>(used) * stride, vertices, available,
                                    static_cast<size_t>(v) * stride, stride);
                    renumbered_[v] = used++;
                }
                out[written++] = first + renumbered_[v];
            }
        }
        vertexBytes_ += static_cast<size_t>(used) * stride;
        drawIndices_.insert(drawIndices_.end(), used, draw);
        indexCount_ += written;
    }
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
