// Small list draws that differ only in their world matrix and buffers, gathered
// into one GL draw: GL's cost per draw is far above the cost of a few triangles.
// Each draw's vertices and indices are copied when it is recorded, so the
// application may rewrite its buffers at once: the vertices straight into the room
// the device gives the batch in its streaming buffer, the rest kept here until the
// batch is sent. The state is the device's own, which sends the batch before
// anything else changes.
#pragma once
#include <cstdint>
#include <vector>

#include "d3d9/camera_space.h"
#include "d3d9/gl_api.h"

namespace plat::d3d9 {

class DroppedTriangles;

constexpr UINT kBatchDraws = 128;           // entries of the programs' DrawTransforms block
constexpr UINT kBatchDrawVertices = 256;    // the largest draw gathered
constexpr UINT kBatchDrawIndices = 768;
// Bytes of vertices and indices after which a batch takes no more draws, so that
// everything one batch sends fits a segment of the device's streaming buffer.
constexpr size_t kBatchBytes = 96u << 10;
constexpr GLuint kDrawIndexAttribute = 12;  // after the slots of the vertex elements
constexpr GLuint kDrawIndexBinding = 15;

// One draw's transforms as the programs' std140 block holds them.
struct BatchTransform {
    float worldView[16];
    float normalColumns[12];  // mat3: three columns padded to four floats
};

class DrawBatch {
public:
    bool empty() const { return transforms_.empty(); }
    bool full() const { return transforms_.size() >= kBatchDraws || bytes() >= kBatchBytes; }
    size_t bytes() const { return vertexBytes_ + (drawIndices_.size() + indexCount_) * sizeof(uint32_t); }
    // Where the vertices of the draws to come go: room for kBatchBytes plus the
    // largest draw. Given before the first draw of each batch.
    void start(BYTE* vertexRoom) { vertexRoom_ = vertexRoom; }
    // Whether a draw of this mode and vertex size may join the draws gathered so far.
    bool accepts(GLenum mode, UINT stride) const { return empty() || (mode == mode_ && stride == stride_); }
    // `vertexCount` vertices of `stride` bytes, of which `available` bytes are in
    // `vertices` (the last vertex may end before its stride); the indices count from them.
    // The triangles `dropped` (when given) leaves out are not sent, nor the vertices
    // only they use.
    void add(GLenum mode, UINT stride, const BYTE* vertices, size_t available, UINT vertexCount, const BYTE* indices,
             UINT indexSize, UINT indexCount, const CameraTransform& camera, const DroppedTriangles* dropped);
    void clear();

    GLenum mode() const { return mode_; }
    UINT stride() const { return stride_; }
    size_t vertexBytes() const { return vertexBytes_; }
    const std::vector<uint32_t>& drawIndices() const { return drawIndices_; }
    const uint32_t* indices() const { return indices_.data(); }
    size_t indexCount() const { return indexCount_; }
    const std::vector<BatchTransform>& transforms() const { return transforms_; }

private:
    GLenum mode_ = 0;
    UINT stride_ = 0;
    BYTE* vertexRoom_ = nullptr;
    size_t vertexBytes_ = 0;
    std::vector<uint32_t> drawIndices_;  // per vertex: which draw it belongs to
    std::vector<uint32_t> indices_;  // the first indexCount_ are the batch's
    size_t indexCount_ = 0;
    static constexpr uint32_t kUnused = ~0u;
    std::vector<uint32_t> renumbered_;  // of a draw's vertices, as sent, or kUnused
    std::vector<BatchTransform> transforms_;
};

}  // namespace plat::d3d9
